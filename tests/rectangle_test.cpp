// The rectangle type, tested directly: the program's source is compiled in
// here with its entry point renamed, so the type stays in its one file.
// The standard headers, the program's and the test's own, come first, so
// that the renaming below reaches only the program's own main, never a name
// in a standard header. The program's are there for the program, not for
// the test's own lines.
// NOLINTBEGIN(misc-include-cleaner)
#include <array>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
// NOLINTEND(misc-include-cleaner)

#include <gtest/gtest.h>
#if UINTPTR_MAX == UINT32_MAX
#include <unistd.h>
#endif

#define main program_main
#include "CRectangle.cpp" // NOLINT(bugprone-suspicious-include)
#undef main

// The program's entry point keeps the form it has as main.
static_assert(std::is_same_v<decltype(program_main), int()>);

namespace {

struct AreaCase {
    int width;
    int height;
    int area;
};

// How GoogleTest shows a case (GetParam() in a failure), not as its bytes.
// cppcheck-suppress unusedFunction ; GoogleTest finds it by the case's type
void PrintTo(const AreaCase &given, std::ostream *out) {
    *out << given.width << " by " << given.height << ", area " << given.area;
}

class Area : public testing::TestWithParam<AreaCase> {};

// cppcheck-suppress unusedFunction ; GoogleTest registers the test
TEST_P(Area, IsTheProductOfTheDimensions) {
    const AreaCase &given = GetParam();
    CRectangle rectangle(given.width, given.height);
    EXPECT_EQ(rectangle.area(), given.area);
    EXPECT_EQ(rectangle.area(), given.area) << "a second call must give the same area";
}

INSTANTIATE_TEST_SUITE_P(Dimensions, Area,
                         testing::Values(AreaCase{3, 4, 12}, AreaCase{5, 6, 30}, AreaCase{4, 3, 12},
                                         AreaCase{0, 7, 0}, AreaCase{7, 0, 0}, AreaCase{-2, 3, -6},
                                         AreaCase{3, -2, -6}, AreaCase{-2, -3, 6},
                                         AreaCase{INT_MAX, 1, INT_MAX},
                                         AreaCase{INT_MIN, 1, INT_MIN}));

// Products outside the int range wrap modulo 2^32; run under UBSan, any
// signed overflow in area() fails these.
INSTANTIATE_TEST_SUITE_P(Overflow, Area,
                         testing::Values(AreaCase{INT_MAX, 2, -2}, AreaCase{65536, 65536, 0},
                                         AreaCase{INT_MIN, -1, INT_MIN},
                                         AreaCase{INT_MAX, INT_MAX, 1},
                                         AreaCase{INT_MIN, INT_MIN, 0},
                                         AreaCase{46341, 46341, -2147479015}));

// cppcheck-suppress unusedFunction ; GoogleTest registers the test
TEST(Rectangle, WritesNothing) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CRectangle rectangle(3, 4);
    const int area = rectangle.area();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(area, 12);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

#if UINTPTR_MAX == UINT32_MAX
// Where pointers are 32 bits, so is long, and arithmetic that is exact on
// 64 bits can overflow: there the tests are built so that signed overflow
// executes an illegal instruction (tests/CMakeLists.txt); this file asks
// the compiler, not the build, where that is, so that a build that lost the
// flag still runs the canary below. A test that dies by the trap first says
// what it means; then the trap ends the process as it would have (on
// Windows, raise() ends it with status 3).
extern "C" void say_what_the_trap_means(int /*signal*/) {
    static const char meaning[] =
        "illegal instruction: the trap for signed overflow, which this 32-bit build has: a "
        "signed product in area() overflowed, where the area must wrap as unsigned\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, meaning, sizeof meaning - 1);
    std::signal(SIGILL, SIG_DFL);
    std::raise(SIGILL);
}
[[maybe_unused]] const auto trap_handling = std::signal(SIGILL, say_what_the_trap_means);

// An area in long, as area() must not compute it: where long is 32 bits,
// INT_MAX by 2 overflows.
long area_in_long(long width, long height) { return width * height; }

// The trap is a build setting that nothing else would miss: a known signed
// overflow must die by it, saying what it means (the overflow_trap test,
// tests/CMakeLists.txt, which the rectangle test leaves out).
// cppcheck-suppress unusedFunction ; GoogleTest registers the test
TEST(OverflowTrap, DiesWherePointersAre32Bits) {
    volatile long width = INT_MAX; // read at run time, not folded at compile time
    const long area = area_in_long(width, 2);
    FAIL() << "signed overflow on this 32-bit target did not trap (INT_MAX * 2 gave " << area
           << "): the trap flag is gone (tests/CMakeLists.txt)";
}
#endif

} // namespace
