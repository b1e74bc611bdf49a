// Numbers as LAMDA files write them.
#include <gtest/gtest.h>

#include <string>

#include "molfile/numbers.hpp"

namespace {

using molfile::NumberError;

TEST(LamdaNumbers, Reals) {
  struct Case {
    std::string text;
    NumberError error;
    double value;
  };
  const Case cases[] = {
      {"3", NumberError::none, 3.0},         {"3.", NumberError::none, 3.0},
      {".5", NumberError::none, 0.5},        {"-0.25", NumberError::none, -0.25},
      {"+2", NumberError::none, 2.0},        {"1.5e2", NumberError::none, 150.0},
      {"1.5E2", NumberError::none, 150.0},   {"1.5D2", NumberError::none, 150.0},
      {"1.5d-2", NumberError::none, 0.015},  {"+1.5D+2", NumberError::none, 150.0},
      {"7.203e-08", NumberError::none, 7.203e-08},
      {"0e-999", NumberError::none, 0.0},    {"0.000D0", NumberError::none, 0.0},
      {"1e999", NumberError::out_of_range, 0},   {"-1e999", NumberError::out_of_range, 0},
      {"1e-999", NumberError::out_of_range, 0},  {"0.001e-998", NumberError::out_of_range, 0},
      {"", NumberError::syntax, 0},          {".", NumberError::syntax, 0},
      {"-", NumberError::syntax, 0},         {"e5", NumberError::syntax, 0},
      {"1e", NumberError::syntax, 0},        {"1e+", NumberError::syntax, 0},
      {"1.0.0", NumberError::syntax, 0},     {"inf", NumberError::syntax, 0},
      {"nan", NumberError::syntax, 0},       {"0x1p3", NumberError::syntax, 0},
      {"1,5", NumberError::syntax, 0},       {"1 ", NumberError::syntax, 0},
      {"++1", NumberError::syntax, 0},       {"1.5q2", NumberError::syntax, 0},
  };
  for (const Case& c : cases) {
    double v = -123.0;
    EXPECT_EQ(molfile::parse_real(c.text, v), c.error) << c.text;
    EXPECT_EQ(v, c.error == NumberError::none ? c.value : -123.0) << c.text;
  }
}

TEST(LamdaNumbers, Integers) {
  struct Case {
    std::string text;
    NumberError error;
    int value;
  };
  const Case cases[] = {
      {"41", NumberError::none, 41},
      {"+7", NumberError::none, 7},
      {"-2147483648", NumberError::none, -2147483647 - 1},
      {"2147483647", NumberError::none, 2147483647},
      {"2147483648", NumberError::out_of_range, 0},
      {"99999999999999999999", NumberError::out_of_range, 0},
      {"1.0", NumberError::syntax, 0},
      {"1e2", NumberError::syntax, 0},
      {"", NumberError::syntax, 0},
      {"-", NumberError::syntax, 0},
      {"12a", NumberError::syntax, 0},
  };
  for (const Case& c : cases) {
    int v = -5;
    EXPECT_EQ(molfile::parse_int(c.text, v), c.error) << c.text;
    EXPECT_EQ(v, c.error == NumberError::none ? c.value : -5) << c.text;
  }
}

}  // namespace
