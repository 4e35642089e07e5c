// The dynamic floor: the least a C++ program linked as Debian links it
// does to give the same run, the two lines through std::cout and
// std::endl and the pause.
#include <cstdlib>
#include <iostream>

int main() {
    std::cout << "rect area: 12" << std::endl;
    std::cout << "rectb area: 30" << std::endl;
    [[maybe_unused]] const int status = std::system("PAUSE");
    return 0;
}
