// The dynamic floor: the least a C++ program linked as Debian links it
// does to give the same run, the report's lines through std::cout and
// std::endl and the pause. The lines come from report.h (bench/run).
#include <cstdlib>
#include <iostream>

int main() {
#define REPORT_LINE(label, area) std::cout << label #area << std::endl;
#include "report.h"
    [[maybe_unused]] const int status = std::system("PAUSE");
    return 0;
}
