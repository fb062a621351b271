#include "conversion.h"

#include <cstdio>

int main()
{
    return run_conversion(stdin);
}
