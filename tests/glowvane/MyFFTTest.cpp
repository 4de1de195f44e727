/*
 * Tests MyFFT's in-place Transform, which takes separate real and imaginary arrays and returns 0,
 * or -1 for a size that is not a power of two, leaving the data untouched. Its output is checked
 * bit for bit against a plain radix-2 transform written here, within a relative error of 1e-9
 * against FFTW's forward transform, and against spectra of 4096 points worked out by hand. Random
 * seeds its generator per size, so every run sees the same inputs.
 */
#include "MyFFT.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

// Both arrays start zeroed, so a real input needs only re filled.
struct Signal {
    std::vector<double> re, im;
    explicit Signal(int n) : re(n, 0.0), im(n, 0.0) {}
};

// Real and imaginary parts both come from [-1000, 1000); the same seed always gives the same
// signal.
Signal Random(int n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> d(-1000.0, 1000.0);
    Signal s(n);
    for (int t = 0; t < n; ++t) {
        s.re[t] = d(rng);
        s.im[t] = d(rng);
    }
    return s;
}

// The transform written down in its plainest form: j outer, i inner, the
// twiddle factor advanced after each j. The optimised transform must give the
// very same bits.
void PlainTransform(double* re, double* im, int n, int stages) {
    // Bit-reversal reordering, where j is the reversed index of i and a pair is swapped only when
    // i < j, so it swaps once. For n = 8 this swaps (1,4) and (3,6). Sizes 1 and 2 need no
    // reordering.
    if (n >= 3) {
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
    // Each stage merges blocks of le points. The twiddle factor is advanced by complex
    // multiplication after each j, not recomputed, so rounding builds up in one fixed order.
    // Changing this pi literal or the order of the multiplications changes the last bits and
    // breaks the memcmp comparison.
    for (int l = 1; l <= stages; ++l) {
        const int le = 1 << l;
        const int half = le / 2;
        const double a = 3.1415926535898 / half;
        const double wr = std::cos(a);
        const double wi = -std::sin(a);
        double ur = 1.0;
        double ui = 0.0;
        for (int j = 1; j <= half; ++j) {
            for (int i = j - 1; i < n; i += le) {
                const int p = i + half;
                const double tr = ur * re[p] - ui * im[p];
                const double ti = ur * im[p] + ui * re[p];
                re[p] = re[i] - tr;
                im[p] = im[i] - ti;
                re[i] = re[i] + tr;
                im[i] = im[i] + ti;
            }
            const double nr = ur * wr - ui * wi;
            ui = ur * wi + ui * wr;
            ur = nr;
        }
    }
}

// Runs from n = 1, where the transform must leave the value alone, up to 65536. memcmp compares
// raw bits, so even a 0.0 against a -0.0 fails.
TEST(MyFFTTest, GivesTheSameBitsAsThePlainForm) {
    for (int stages = 0; stages <= 16; ++stages) {
        const int n = 1 << stages;
        Signal fast = Random(n, 7 + stages);
        Signal plain = fast;
        ASSERT_EQ(MyFFT().Transform(fast.re.data(), fast.im.data(), n), 0);
        PlainTransform(plain.re.data(), plain.im.data(), n, stages);
        ASSERT_EQ(std::memcmp(fast.re.data(), plain.re.data(), n * sizeof(double)), 0) << n;
        ASSERT_EQ(std::memcmp(fast.im.data(), plain.im.data(), n * sizeof(double)), 0) << n;
    }
}

// The error is taken relative to the largest expected magnitude, so large bins do not hide small
// ones. The plan is made before the input is filled because FFTW_ESTIMATE planning does not
// overwrite the arrays.
TEST(MyFFTTest, AgreesWithFftwOnRandomInput) {
    for (int stages = 1; stages <= 16; ++stages) {
        const int n = 1 << stages;
        Signal s = Random(n, 100 + stages);

        auto* in = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * n));
        auto* out = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * n));
        fftw_plan plan = fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
        for (int t = 0; t < n; ++t) {
            in[t][0] = s.re[t];
            in[t][1] = s.im[t];
        }
        fftw_execute(plan);

        ASSERT_EQ(MyFFT().Transform(s.re.data(), s.im.data(), n), 0);
        double largestError = 0;
        double largest = 0;
        for (int k = 0; k < n; ++k) {
            const std::complex<double> want(out[k][0], out[k][1]);
            largestError = std::max(largestError, std::abs(std::complex(s.re[k], s.im[k]) - want));
            largest = std::max(largest, std::abs(want));
        }
        fftw_destroy_plan(plan);
        fftw_free(in);
        fftw_free(out);
        EXPECT_LE(largestError / largest, 1e-9) << "n = " << n;
    }
}

// A constant 127 sums to 127 x 4096 = 520192 in bin 0. A cosine splits n/2 = 2048 between bins 5
// and 4091. A sine's -2048i at bin 5 shows a negative exponent, as in FFTW_FORWARD. An empty peak
// list marks the impulse, whose bins are all 1.
TEST(MyFFTTest, KnownSpectraOf4096Points) {
    constexpr int n = 4096;
    const double twoPi = 2 * std::acos(-1.0);
    struct Case {
        const char* name;
        double (*input)(int t, double twoPi);
        std::vector<std::pair<int, std::complex<double>>> peaks;  // every other bin is 0
    };
    const Case cases[] = {
        {"constant 127", [](int, double) { return 127.0; }, {{0, 520192.0}}},
        {"cosine on bin 5",
         [](int t, double tp) { return std::cos(tp * 5 * t / 4096); },
         {{5, 2048.0}, {4091, 2048.0}}},
        // A sine shows the sign of the exponent.
        {"sine on bin 5",
         [](int t, double tp) { return std::sin(tp * 5 * t / 4096); },
         {{5, {0, -2048.0}}, {4091, {0, 2048.0}}}},
        {"impulse at 0", [](int t, double) { return t == 0 ? 1.0 : 0.0; }, {}},
    };
    for (const Case& c : cases) {
        Signal s(n);
        for (int t = 0; t < n; ++t) {
            s.re[t] = c.input(t, twoPi);
        }
        ASSERT_EQ(MyFFT().Transform(s.re.data(), s.im.data(), n), 0);
        const bool impulse = c.peaks.empty();
        for (int k = 0; k < n; ++k) {
            std::complex<double> want = impulse ? 1.0 : 0.0;
            for (const auto& [bin, value] : c.peaks) {
                if (bin == k) {
                    want = value;
                }
            }
            ASSERT_NEAR(s.re[k], want.real(), 1e-6) << c.name << " bin " << k;
            ASSERT_NEAR(s.im[k], want.imag(), 1e-6) << c.name << " bin " << k;
        }
    }
}

// One butterfly with a twiddle of 1: 3.5 + (-1.25) = 2.25 and 3.5 - (-1.25) = 4.75.
TEST(MyFFTTest, TwoPointsAreSumAndDifference) {
    double re[2] = {3.5, -1.25};
    double im[2] = {0, 0};
    EXPECT_EQ(MyFFT().Transform(re, im, 2), 0);
    EXPECT_EQ(re[0], 2.25);
    EXPECT_EQ(re[1], 4.75);
    EXPECT_EQ(im[0], 0.0);
    EXPECT_EQ(im[1], 0.0);
}

TEST(MyFFTTest, RefusesSizesThatAreNoPowerOfTwo) {
    for (int n : {0, -4, 3, 6, 4095, 4097}) {
        // Non-positive sizes still get a one-element signal, so data() points at real storage.
        Signal s = Random(n > 0 ? n : 1, 3);
        const Signal before = s;
        EXPECT_EQ(MyFFT().Transform(s.re.data(), s.im.data(), n), -1) << n;
        EXPECT_EQ(s.re, before.re) << n;
        EXPECT_EQ(s.im, before.im) << n;
    }
}

}  // namespace
