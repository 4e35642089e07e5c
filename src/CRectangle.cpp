// Reports the areas of two fixed rectangles, then hands "PAUSE" to the
// host's command interpreter so a console window stays open on Windows.

#include <csignal>
#include <cstdlib>
#include <iostream>

class CRectangle {
    int width;
    int height;

  public:
    CRectangle(int, int);
    // A product outside the int range wraps modulo 2^32 (two's complement).
    int area() {
        return static_cast<int>(static_cast<unsigned>(width) * static_cast<unsigned>(height));
    }
};

CRectangle::CRectangle(int first, int second) : width(first), height(second) {}

int main() {
#ifdef SIGPIPE
    // A vanished reader of stdout must not end the run before the pause;
    // the interpreter gets back the handling this process was started with.
    auto *const host_sigpipe = std::signal(SIGPIPE, SIG_IGN);
#endif
    CRectangle rect(3, 4);
    CRectangle rectb(5, 6);
    std::cout << "rect area: " << rect.area() << std::endl;
    std::cout << "rectb area: " << rectb.area() << std::endl;
#ifdef SIGPIPE
    std::signal(SIGPIPE, host_sigpipe);
#endif
    std::system("PAUSE");
    return 0;
}
