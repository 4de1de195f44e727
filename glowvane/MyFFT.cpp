#include "MyFFT.h"

#include <bit>
#include <cmath>
#include <utility>

// The numbers this transform yields are part of what the program shows and
// sends: the twiddle factor of each stage is advanced by repeated complex
// multiplication from (1, 0), with this decimal value of pi, never looked up
// or recomputed. The loops below are arranged for speed, but every value is
// produced by the same operations in the same order as the plain
// "for j, for i" form would, so results are identical to it bit for bit.
// (This file is compiled without floating-point contraction to keep it so.)

namespace {

constexpr double kPi = 3.1415926535898;

// Twiddle factors are produced this many at a time into a small table on the
// stack, so that the butterflies of one stage run over contiguous elements.
constexpr int kChunk = 64;

void BitReverse(double* re, double* im, int n) {
    int j = n / 2;
    for (int i = 1; i <= n - 2; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int k = n / 2;
        while (j >= k) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

}  // namespace

int MyFFT::Transform(double* re, double* im, int n) {
    if (n < 1 || !std::has_single_bit(static_cast<unsigned>(n))) {
        return -1;
    }
    // Exact: the quotient of two rounded logarithms can fall just short of
    // a whole number.
    const int stages = std::countr_zero(static_cast<unsigned>(n));

    if (n >= 3) {
        BitReverse(re, im, n);
    }

    double tabR[kChunk];
    double tabI[kChunk];
    for (int l = 1; l <= stages; ++l) {
        const int le = 1 << l;
        const int half = le / 2;
        const double a = kPi / half;
        const double wr = std::cos(a);
        const double wi = -std::sin(a);
        double ur = 1.0;
        double ui = 0.0;

        for (int j0 = 0; j0 < half; j0 += kChunk) {
            const int count = half - j0 < kChunk ? half - j0 : kChunk;
            for (int c = 0; c < count; ++c) {
                tabR[c] = ur;
                tabI[c] = ui;
                const double nr = ur * wr - ui * wi;
                ui = ur * wi + ui * wr;
                ur = nr;
            }
            for (int base = j0; base < n; base += le) {
                double* __restrict ar = re + base;
                double* __restrict ai = im + base;
                double* __restrict br = re + base + half;
                double* __restrict bi = im + base + half;
                for (int c = 0; c < count; ++c) {
                    const double tr = tabR[c] * br[c] - tabI[c] * bi[c];
                    const double ti = tabR[c] * bi[c] + tabI[c] * br[c];
                    br[c] = ar[c] - tr;
                    bi[c] = ai[c] - ti;
                    ar[c] = ar[c] + tr;
                    ai[c] = ai[c] + ti;
                }
            }
        }
    }
    return 0;
}
