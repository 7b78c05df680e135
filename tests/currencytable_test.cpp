#include "currency/currencytable.h"
#include <gtest/gtest.h>
