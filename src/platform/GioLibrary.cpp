/*
 * Loads GIO at run time and fills one table of function pointers from it. Get runs Open on the
 * first call and gives later callers the same result, so a failed load is not tried again.
 */
#include "platform/GioLibrary.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace {

template<typename Function>
bool Resolve(void* handle, const char* name, Function& function)
{
    // Function is deduced from the table field, so each symbol is cast to the type GIO's own
    // header declares.
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

const GioLibrary* Open()
{
    // The soname, so that it is found where the system's libraries are.
    void* handle = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning("The desktop's GIO library cannot be loaded: %s", ::dlerror());
        return nullptr;
    }
    static GioLibrary gio;
    // Some of these functions belong to GLib and GObject; dlsym on this handle also searches the
    // libraries GIO depends on. The chain stops at the first missing name, and the partly filled
    // table is then withheld.
    const bool complete = Resolve(handle, "g_free", gio.free) && Resolve(handle, "g_object_unref", gio.objectUnref)
        && Resolve(handle, "g_list_append", gio.listAppend) && Resolve(handle, "g_list_free", gio.listFree)
        && Resolve(handle, "g_error_free", gio.errorFree)
        && Resolve(handle, "g_content_type_guess", gio.contentTypeGuess)
        && Resolve(handle, "g_app_info_get_default_for_type", gio.appInfoGetDefaultForType)
        && Resolve(handle, "g_app_info_get_default_for_uri_scheme", gio.appInfoGetDefaultForUriScheme)
        && Resolve(handle, "g_app_info_get_executable", gio.appInfoGetExecutable)
        && Resolve(handle, "g_app_info_launch_uris", gio.appInfoLaunchUris);
    if (!complete) {
        qWarning("The desktop's GIO library lacks a function the program needs.");
        return nullptr;
    }
    // Kept loaded: GIO cannot be unloaded safely once its types are registered.
    return &gio;
}

}

const GioLibrary* GioLibrary::Get()
{
    // A local static is initialised once even when several threads arrive together.
    static const GioLibrary* const gio = Open();
    return gio;
}
