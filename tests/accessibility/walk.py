#!/usr/bin/python3
"""Walks both roads of the wizard to "Generate Report" through the
accessibility interface alone, as a screen reader user's tool would: actions,
editable text, states and focus. On every page and window it checks that each
control that takes the focus has a name.

Usage: walk.py PROGRAM SOURCE_DIR. Needs a display and an accessibility bus
(run it under xvfb-run and dbus-run-session)."""

import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

PROGRAM, SOURCE = sys.argv[1], sys.argv[2]
CAPTION = "Tessaline Migration Sizer"


class WalkError(Exception):
    pass


def wait(what, probe, timeout=30.0):
    """probe() until it returns something true; that value."""
    end = time.monotonic() + timeout
    while True:
        # Events reach their listeners while the walk waits.
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            value = probe()
        except Exception:  # the tree changes under the query
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise WalkError("timed out waiting for " + what)
        time.sleep(0.1)


def states(node):
    return node.getState()


def showing(node):
    s = states(node)
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def descendants(node, only_showing=True):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None or (only_showing and not showing(child)):
            continue
        yield child
        yield from descendants(child, only_showing)


def find(root, role, name):
    for node in descendants(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def need(root, role, name):
    return wait("%s '%s'" % (role, name), lambda: find(root, role, name))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "tessaline-sizer":
            Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)
            return app
    return None


def window(app, name):
    """The showing top-level window of that name."""
    def probe():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == name and showing(w):
                return w
        return None
    return wait("window '%s'" % name, probe)


def gone(app, name):
    def probe():
        return not any(w is not None and w.name == name and showing(w)
                       for w in (app.getChildAtIndex(i) for i in range(app.childCount)))
    wait("window '%s' to close" % name, probe)


def act(node, action):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise WalkError("'%s' has no action %s, only %s" % (node.name, action, names))
    actions.doAction(names.index(action))


def enabled(node):
    return states(node).contains(pyatspi.STATE_SENSITIVE)


def press(root, name):
    button = need(root, pyatspi.ROLE_PUSH_BUTTON, name)
    wait("'%s' to be enabled" % name, lambda: enabled(button))
    act(button, "Press")


def type_into(root, name, text):
    """Focuses the edit of that name and replaces its text."""
    edit = wait("edit '%s'" % name,
                lambda: find(root, pyatspi.ROLE_TEXT, name) or find(root, pyatspi.ROLE_PASSWORD_TEXT, name))
    edit.queryComponent().grabFocus()
    wait("'%s' to take the focus" % name, lambda: states(edit).contains(pyatspi.STATE_FOCUSED))
    edit.queryEditableText().setTextContents(text)
    if edit.getRole() == pyatspi.ROLE_TEXT:
        wait("'%s' to hold %s" % (name, text), lambda: edit.queryText().getText(0, -1) == text)
    return edit


def check_names(root, where):
    """Every showing control that takes the focus has a name."""
    unnamed = [n.getRoleName() for n in descendants(root)
               if states(n).contains(pyatspi.STATE_FOCUSABLE) and not n.name.strip()]
    if unnamed:
        raise WalkError("%s: focusable controls without a name: %s" % (where, unnamed))


def page(frame, caption):
    """The frame's showing page of that caption, its names checked."""
    # The title band above the page says the caption too; the page is the one with controls.
    shown = wait("page '%s'" % caption,
                 lambda: next((n for n in descendants(frame) if n.name == caption and n.childCount > 0), None))
    check_names(frame, caption)
    return shown


def answer_box(app, text_part, button):
    """Reads the message box that says text_part and answers it."""
    box = window(app, CAPTION)
    wait("a message box saying '%s'" % text_part,
         lambda: any(text_part in n.name for n in descendants(box) if n.getRole() == pyatspi.ROLE_LABEL))
    check_names(box, "message box")
    press(box, button)


def generate_report(app, frame, home):
    solutions = page(frame, "Solution List")
    lines = wait("solution lines",
                 lambda: [n for n in descendants(solutions) if n.getRole() == pyatspi.ROLE_CHECK_BOX])
    first = lines[0]
    if not first.name.startswith("1x"):
        raise WalkError("a solution line is announced without its text: '%s'" % first.name)
    if states(first).contains(pyatspi.STATE_CHECKED):
        raise WalkError("a solution line starts checked")
    # The lists of the pages left behind are not showing.
    for node in descendants(frame, only_showing=False):
        if node.getRole() == pyatspi.ROLE_LIST and node.name != "Solution List" and showing(node):
            raise WalkError("the list '%s' of a page left behind is reported as showing" % node.name)
    announced = []

    def on_checked(event):
        if event.source.name == first.name and event.detail1 == 1:
            announced.append(event)
    pyatspi.Registry.registerEventListener(on_checked, "object:state-changed:checked")
    act(first, "Toggle")
    wait("the line to be checked", lambda: states(first).contains(pyatspi.STATE_CHECKED))
    wait("the check mark to be announced", lambda: announced)
    pyatspi.Registry.deregisterEventListener(on_checked, "object:state-changed:checked")
    press(frame, "Generate Report")
    for name in ("Mail Report", "View Report", "Save Report"):
        wait("'%s' to be enabled" % name, lambda: enabled(need(frame, pyatspi.ROLE_PUSH_BUTTON, name)))
    wait("'Generate Report' to be disabled", lambda: not enabled(need(frame, pyatspi.ROLE_PUSH_BUTTON,
                                                                     "Generate Report")))
    workspaces = [n for n in os.listdir(home) if n.startswith("~cc")]
    if len(workspaces) != 1 or not os.path.getsize(os.path.join(home, workspaces[0], "report.html")):
        raise WalkError("no report written: %s" % workspaces)


def interview_pages(frame):
    """The pages from the Domino install page to the disk storage page, as they stand."""
    page(frame, "Domino Server Install Information")
    press(frame, "Next >>")
    page(frame, "Availability Options")
    press(frame, "Next >>")
    page(frame, "Server Preference")
    press(frame, "Next >>")
    page(frame, "Disk Storage")
    press(frame, "Next >>")


def offline_road(app, frame, welcome, home):
    press(frame, "Next >>")
    interview = page(frame, "Select interview method")
    offline = need(interview, pyatspi.ROLE_RADIO_BUTTON, "Offline interview")
    act(offline, "Toggle")
    wait("'Offline interview' to be checked", lambda: states(offline).contains(pyatspi.STATE_CHECKED))
    press(frame, "Next >>")
    totals = page(frame, "Offline Interview")
    for name, value in (("Total Post Office", "3"), ("Total Storage (MB)", "2000"), ("Total Users", "300")):
        edit = type_into(totals, name, value)
        if not edit.description.startswith("Between"):
            raise WalkError("'%s' does not describe its range" % name)
    press(frame, "Next >>")
    interview_pages(frame)
    # No configurator can be reached here: the warning is read and answered.
    answer_box(app, "internet connection is not available", "OK")
    generate_report(app, frame, home)


def auto_detect_road(app, frame, welcome, home):
    press(frame, "Next >>")
    page(frame, "Select interview method")
    press(frame, "Next >>")
    detect = page(frame, "Auto Detect Current cc:Mail Installation")
    press(detect, "Add Post Office")
    login = window(app, "Post Office Information")
    check_names(login, "login window")
    type_into(login, "Post Office Name", "HQ")
    type_into(login, "Post Office Location", os.path.join(SOURCE, "data/postoffices/HQ"))
    type_into(login, "Post Office Password", "sample")
    press(login, "Next")
    gone(app, "Post Office Information")
    for name in ("EAST", "WEST"):
        available = need(detect, pyatspi.ROLE_LIST, "Available Post Offices")
        line = wait("'%s' in the available list" % name,
                    lambda: next((n for n in descendants(available) if n.name == name), None))
        act(line, "Toggle")
        wait("'%s' to be selected" % name, lambda: states(line).contains(pyatspi.STATE_SELECTED))
        press(detect, "Select")
        login = window(app, "Post Office Information")
        check_names(login, "login window for " + name)
        type_into(login, "Post Office Password", "sample")
        press(login, "Next")
        gone(app, "Post Office Information")
    selected = need(detect, pyatspi.ROLE_LIST, "Selected Post Offices")
    names = sorted(n.name for n in descendants(selected) if n.getRole() == pyatspi.ROLE_LIST_ITEM)
    if names != ["EAST", "HQ", "WEST"]:
        raise WalkError("selected post offices: %s" % names)
    # The totals read as their caption, then their value.
    labels = [n.name for n in descendants(detect) if n.getRole() == pyatspi.ROLE_LABEL]
    users = labels[labels.index("Total Users") + 1]
    if not users.isdigit() or int(users) <= 0:
        raise WalkError("the users of the three post offices do not read as their total: '%s'" % users)
    check_names(frame, "auto detect page with three post offices")
    press(frame, "Next >>")
    interview_pages(frame)
    generate_report(app, frame, home)


def vendor_window(app, frame, welcome, home):
    """The vendor window behind "Option" reads as it shows, and Cancel closes it."""
    press(welcome, "Option")
    vendor = window(app, "Vendor Infomation")
    check_names(vendor, "vendor window")
    for name in ("Vendor Name", "Tel", "Fax", "e-Mail", "URL"):
        need(vendor, pyatspi.ROLE_TEXT, name)
    press(vendor, "Cancel")
    gone(app, "Vendor Infomation")


def loopback_configurator():
    """A configurator on loopback that accepts every configuration."""
    import http.server
    import threading

    class Accepting(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            self.wfile.write(b"AnyErrors = false\n")

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Accepting)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def run(road, profile):
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, "config")
        os.makedirs(os.path.join(config, "tessaline-sizer"))
        if profile:
            with open(os.path.join(config, "tessaline-sizer", "tessaline-sizer.ini"), "w") as ini:
                ini.write(profile)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime, TEMP=home,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", BROWSER="true")
        env.pop("TESSALINE_SIZER_ANSWERS", None)
        program = subprocess.Popen([PROGRAM], env=env, cwd=home)
        try:
            app = wait("the program on the accessibility bus", application, timeout=60)
            frame = window(app, "Orvane Tessaline Sizer for Migrating Lotus cc:Mail to Domino ")
            welcome = page(frame, "Tessaline Migration Sizer: cc:Mail to Domino")
            road(app, frame, welcome, home)
            press(frame, "Close")
            code = program.wait(timeout=30)
            if code != 0:
                raise WalkError("the program ended with %d after Close" % code)
            if any(n.startswith("~cc") for n in os.listdir(home)):
                raise WalkError("the report workspace is left behind")
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
    print("walk: %s ok" % road.__name__.replace("_", " "))


def main():
    # The accessibility bus and its registry are up before the program looks for them.
    wait("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0) is not None)
    # Without a window manager a closed window hands the focus back to none:
    # the vendor window has a run of its own.
    run(vendor_window, None)
    run(offline_road, None)
    server = loopback_configurator()
    profile = ("[Vendor]\nVendor Name=Orvane\nVendor eMail=sales@orvane.example\n"
               "Vendor Telephone Nummber=1-800-555-0199\nVendor URL=www.orvane.example\n"
               "Vendor Fax Number=1-800-555-0199\n\n[Configurator]\n"
               "Configurator URL=http://127.0.0.1:%d/cgi-bin/configure?\nTimeout=30\n" % server.server_address[1])
    run(auto_detect_road, profile)
    server.shutdown()


if __name__ == "__main__":
    try:
        main()
    except WalkError as error:
        print("walk: FAILED: %s" % error)
        sys.exit(1)
