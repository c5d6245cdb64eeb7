// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in editor for the tests: writes its arguments after the first, one per line, to the
// file named by its first argument. With a first argument "--fail=N" it ends at once with
// exit code N, as an editor does that cannot open its file.
#include <cstdlib>
#include <cstring>
#include <fstream>

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    if (std::strncmp(argv[1], "--fail=", 7) == 0)
        return std::atoi(argv[1] + 7);
    std::ofstream out(argv[1], std::ios::binary); // one '\n' a line on every system
    for (int i = 2; i < argc; ++i)
        out << argv[i] << '\n';
    return 0;
}
