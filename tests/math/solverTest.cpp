/*
 * Runs the quadratic, cubic and quartic solvers over a table of polynomials with known real roots.
 * The number of coefficients in a row picks the solver, and the roots must come back in ascending
 * order with exactly the listed count. Rows with a zero or tiny leading coefficient check the fall
 * to a lower degree.
 */
#include "math/mMathFn.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

struct Case
{
   std::vector<F32> coeffs;  // highest power first
   std::vector<F32> roots;
};

std::vector<F32> solve(const std::vector<F32>& c)
{
   F32 out[4] = {};
   U32 n = 0;
   switch (c.size())
   {
   case 3: n = solveQuadratic(c[0], c[1], c[2], out); break;
   case 4: n = solveCubic(c[0], c[1], c[2], c[3], out); break;
   case 5: n = solveQuartic(c[0], c[1], c[2], c[3], c[4], out); break;
   }
   return std::vector<F32>(out, out + n);
}

TEST(Solvers, RootTables)
{
   // Repeated roots are not counted alike: x^3 gives 0 once, x^4 gives it twice. The last row
   // drops from quartic to linear, x - 3.
   const Case cases[] = {
       {{1, -3, 2}, {1, 2}},
       {{1, 2, 1}, {-1}},
       {{0, 2, -4}, {2}},
       {{0, 0, 5}, {}},
       {{1, 0, 1}, {}},
       {{5e-9f, 2, -4}, {2}},  // a leading coefficient inside +-1e-8 is zero
       {{-2, 0, 8}, {-2, 2}},
       {{1, 0, 0, -8}, {2}},
       {{1, -6, 11, -6}, {1, 2, 3}},
       {{0, 1, -3, 2}, {1, 2}},
       {{1, 0, 0, 0}, {0}},
       {{1, -3, 3, -1}, {1}},      // triple root
       {{1, 0, -3, 2}, {-2, 1}},   // double root at 1
       {{1, 0, 0, 0, -16}, {-2, 2}},
       {{1, 0, 0, 0, 0}, {0, 0}},
       {{0, 1, -6, 11, -6}, {1, 2, 3}},
       {{1, -10, 35, -50, 24}, {1, 2, 3, 4}},
       {{1, 0, 1, 0, 1}, {}},
       {{1e-9f, 0, 0, 1, -3}, {3}},
   };
   for (const Case& c : cases)
   {
      const std::vector<F32> got = solve(c.coeffs);
      // The count must match before the loop indexes both lists.
      ASSERT_EQ(got.size(), c.roots.size()) << "degree " << c.coeffs.size() - 1 << " a=" << c.coeffs[0]
                                            << " b=" << c.coeffs[1];
      for (size_t i = 0; i < got.size(); ++i)
         EXPECT_NEAR(got[i], c.roots[i], 2e-3f) << "root " << i;
   }
}

TEST(Solvers, NaNCoefficientsDoNotCrash)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   F32 out[4];
   solveQuadratic(nan, 1, 1, out);
   solveCubic(1, nan, 0, 0, out);
   // Only the count is bounded, because it tells callers how many of the four slots to read.
   EXPECT_LE(solveQuartic(1, 0, nan, 0, 1, out), 4u);
}

} // namespace
