#pragma once

#undef signals
#include <gio/gio.h>

// The desktop's GIO, opened at its first use rather than at start: most runs
// never ask for a file association or the mail client. Only the functions the
// program calls are looked up.
class GioLibrary {
public:
    // Nullptr when the library or one of its functions is missing; the result is kept.
    static const GioLibrary* Get();

    decltype(&g_free) free = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_list_append) listAppend = nullptr;
    decltype(&g_list_free) listFree = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_content_type_guess) contentTypeGuess = nullptr;
    decltype(&g_app_info_get_default_for_type) appInfoGetDefaultForType = nullptr;
    decltype(&g_app_info_get_default_for_uri_scheme) appInfoGetDefaultForUriScheme = nullptr;
    decltype(&g_app_info_get_executable) appInfoGetExecutable = nullptr;
    decltype(&g_app_info_launch_uris) appInfoLaunchUris = nullptr;
};
