// tyngdlek-sim on Windows, as on Linux: the same bytes out, the same arguments in.
//
// - Standard output and error in binary mode: the C runtime's text mode would turn each "\n"
//   into "\r\n", and the CSV's "\r\n" into "\r\r\n".
// - The console shows UTF-8 while the program runs and gets its own code page back after.
// - The arguments as UTF-8: main() receives them in the ANSI code page, in which
//   "Tellus/Månen" is not UTF-8; the UTF-16 command line holds them as they were typed.
//
// Elsewhere it does nothing.
#pragma once

#include <string>
#include <vector>

class WindowsConsole {
public:
    // May point argc and argv at arguments of its own, which live as long as it does.
    WindowsConsole(int& argc, char**& argv);
    ~WindowsConsole();
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
    [[maybe_unused]] unsigned previousCodePage_ = 0; // used on Windows only
};
