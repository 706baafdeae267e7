/*
 * Finds the module holding this code by looking up the address of one of its own functions, then
 * returns that module's file path, or an empty string on failure.
 */
#include <windows.h>

#include "platform/ModulePath.h"
#include "platform/win32/OwnModule.h"

namespace platform {

HMODULE ownModuleHandle() {
    HMODULE module = nullptr;
    // The unchanged-refcount flag means the handle needs no FreeLibrary; if the lookup fails,
    // module stays null.
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&ownModuleHandle), &module);
    return module;
}

std::string ownModulePath() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(ownModuleHandle(), path, MAX_PATH);
    // A length of MAX_PATH means the buffer filled and the path was truncated, so it is rejected.
    if (length == 0 || length >= MAX_PATH) return {};  // failed, or cut short
    return std::string(path, length);
}

}  // namespace platform
