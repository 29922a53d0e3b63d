/*
 * The constructor switches the process's streams and console over, then repoints the caller's argc
 * and argv at converted copies; the destructor puts back only the code page.
 */
#include "WindowsConsole.h"

#ifdef _WIN32

#include <algorithm>
#include <cstdio>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>

WindowsConsole::WindowsConsole(int& argc, char**& argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    previousCodePage_ = GetConsoleOutputCP(); // 0 without a console
    if (previousCodePage_ != 0) {
        SetConsoleOutputCP(CP_UTF8);
    }

    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // On failure the caller's argc and argv stay untouched.
    if (wide == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // With length -1 the size counts the terminating null: "Månen" gives 7, so the string
        // holds 6 bytes.
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(std::max(size - 1, 0)), '\0');
        if (size > 1) {
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        }
        args_.push_back(std::move(arg));
    }
    LocalFree(wide);
    // Pointers are taken only once args_ has stopped growing, since reallocation would move short
    // strings' characters.
    for (std::string& arg : args_) {
        argv_.push_back(arg.data());
    }
    // Keeps argv[argc] null, as main's callers expect; argc leaves it out.
    argv_.push_back(nullptr);
    argc = static_cast<int>(args_.size());
    argv = argv_.data();
}

WindowsConsole::~WindowsConsole() {
    if (previousCodePage_ != 0) {
        SetConsoleOutputCP(previousCodePage_);
    }
}

#else

WindowsConsole::WindowsConsole(int&, char**&) {}
WindowsConsole::~WindowsConsole() = default;

#endif
