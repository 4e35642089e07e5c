/* The floor: the least a program can do to give the same run, a write call
   a line of the report and the pause, statically linked. The report's
   lines come from report.h, which bench/run makes. */
#include <stdlib.h>
#include <unistd.h>

int main(void) {
    /* Like the program, go on to the pause whatever stdout is. */
#define REPORT_LINE(label, area)                                                                   \
    {                                                                                              \
        static const char line[] = label #area "\n";                                               \
        if (write(1, line, sizeof line - 1) < 0) {                                                 \
        }                                                                                          \
    }
#include "report.h"
    system("PAUSE");
    return 0;
}
