// Reports the areas of two fixed rectangles, then hands "PAUSE" to the
// host's command interpreter so a console window stays open on Windows.

#include <array>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <utility>

class CRectangle {
    int width;
    int height;

  public:
    // The declaration leaves its parameters unnamed, and area() is not const,
    // as the program has always had them.
    CRectangle(int, int); // NOLINT(readability-named-parameter)
    // A product outside the int range wraps modulo 2^32 (two's complement).
    // cppcheck-suppress functionConst
    int area() { // NOLINT(readability-make-member-function-const)
        return static_cast<int>(static_cast<unsigned>(width) * static_cast<unsigned>(height));
    }
};

CRectangle::CRectangle(int first, int second) : width(first), height(second) {}

int main() {
#if defined(SIGPIPE) && defined(SIGXFSZ)
    // A failing write of stdout must not end the run before the pause: a
    // vanished reader raises SIGPIPE, the file-size limit SIGXFSZ. Both are
    // ignored while the report is written, so that a write just fails, and
    // both get back the handling this process was started with before the
    // interpreter starts. Each signal is kept with the handling it had.
    std::array<std::pair<int, void (*)(int)>, 2> write_failure_signals{
        {{SIGPIPE, SIG_DFL}, {SIGXFSZ, SIG_DFL}}};
    for (auto &[signal, handling_at_start] : write_failure_signals) {
        handling_at_start = std::signal(signal, SIG_IGN);
    }
#endif
    // The program's rectangles, its fixed data.
    // NOLINTBEGIN(*-magic-numbers)
    CRectangle rect(3, 4);
    CRectangle rectb(5, 6);
    // NOLINTEND(*-magic-numbers)
    // std::endl's flush puts both lines out before the pause.
    // NOLINTBEGIN(performance-avoid-endl)
    std::cout << "rect area: " << rect.area() << std::endl;
    std::cout << "rectb area: " << rectb.area() << std::endl;
    // NOLINTEND(performance-avoid-endl)
#if defined(SIGPIPE) && defined(SIGXFSZ)
    for (const auto &[signal, handling_at_start] : write_failure_signals) {
        // Nothing is left to do if restoring fails: the pause comes either way.
        std::signal(signal, handling_at_start); // NOLINT(cert-err33-c)
    }
#endif
    // PAUSE, through the host's command interpreter, is the program's
    // purpose; it exits with 0 whatever the interpreter and PAUSE return
    // (the result is taken, as glibc's fortified system() must have it).
    [[maybe_unused]] const int interpreter_status = std::system("PAUSE"); // NOLINT(cert-env33-c)
    return 0;
}
