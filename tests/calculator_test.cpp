#include "calc/calculator.h"
#include <gtest/gtest.h>
