// Prints the program's tick count once, so that a test can read it from inside another time namespace.
#include "platform/TickCount.h"

#include <cstdio>

int main()
{
    std::printf("%u\n", static_cast<unsigned>(platform::SystemTickCount()));
    return 0;
}
