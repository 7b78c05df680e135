#include "calc/numtext.h"
#include <benchmark/benchmark.h>
