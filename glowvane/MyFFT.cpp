#include "MyFFT.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

// The numbers this transform yields are part of what the program shows and
// sends. Each stage's rotating factor starts at (1, 0) and is advanced by
// repeated complex multiplication with the stage's step factor, made from
// this decimal value of pi; it is never looked up from a sine table or
// recomputed from the angle. Everything below only arranges that work for
// speed: the factor sequences of the first twelve stages, identical on every
// call, are made once and kept; two stages are done per pass over the data;
// the butterflies of a stage run in another order. Each butterfly still gets
// the same operands and does the same operations, so the result is the same
// bit for bit as that of the plain "for each stage, for j, for i" form. The
// file is compiled without floating-point contraction to keep it so.

namespace {

constexpr double kPi = 3.1415926535898;

// Stages whose factors and bit-reversal pairs are kept: up to 4096 points,
// the size in use. Larger transforms make the rest as they go.
constexpr int kKeptStages = 12;
constexpr int kKeptPoints = 1 << kKeptStages;
constexpr int kChunk = 256;  // factors made at a time beyond the kept stages

void StepFactor(int half, double& wr, double& wi) {
    const double a = kPi / half;
    wr = std::cos(a);
    wi = -std::sin(a);
}

// Stores count successive rotating factors, starting with u, and leaves u
// advanced past them.
void AdvanceFactors(double wr, double wi, double& ur, double& ui, double* outR, double* outI,
                    int count) {
    for (int c = 0; c < count; ++c) {
        outR[c] = ur;
        outI[c] = ui;
        const double nr = ur * wr - ui * wi;
        ui = ur * wi + ui * wr;
        ur = nr;
    }
}

// The bit-reversal permutation as pairs (i, j), i < j, to swap: j starts at
// n / 2 and follows i by reversed-binary counting.
template <typename Visit>
void ReversalPairs(int n, Visit visit) {
    int j = n / 2;
    for (int i = 1; i <= n - 2; ++i) {
        if (i < j) {
            visit(i, j);
        }
        int k = n / 2;
        while (j >= k) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

struct KeptWork {
    // Rotating factors of stages 1 to 12; stage l, with half = 2^(l-1)
    // butterfly columns, occupies [half - 1, 2 half - 1).
    double factorRe[kKeptPoints];
    double factorIm[kKeptPoints];
    // Bit-reversal pairs of 2^m points at [pairStart[m], pairStart[m + 1]).
    std::uint16_t pairI[kKeptPoints];
    std::uint16_t pairJ[kKeptPoints];
    int pairStart[kKeptStages + 2];

    KeptWork() {
        for (int l = 1; l <= kKeptStages; ++l) {
            const int half = 1 << (l - 1);
            double wr;
            double wi;
            StepFactor(half, wr, wi);
            double ur = 1.0;
            double ui = 0.0;
            AdvanceFactors(wr, wi, ur, ui, factorRe + half - 1, factorIm + half - 1, half);
        }
        int count = 0;
        for (int m = 0; m <= kKeptStages; ++m) {
            pairStart[m] = count;
            if ((1 << m) >= 3) {
                ReversalPairs(1 << m, [&](int i, int j) {
                    pairI[count] = static_cast<std::uint16_t>(i);
                    pairJ[count] = static_cast<std::uint16_t>(j);
                    ++count;
                });
            }
        }
        pairStart[kKeptStages + 1] = count;
    }
};

const KeptWork& Kept() {
    static const KeptWork work;
    return work;
}

void BitReverse(double* re, double* im, int n, int stages) {
    if (stages > kKeptStages) {
        ReversalPairs(n, [&](int i, int j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        });
        return;
    }
    // One array at a time: the real and imaginary parts often lie a multiple
    // of 4 KiB apart, and interleaved scattered swaps of both stall on that.
    const KeptWork& kept = Kept();
    const int begin = kept.pairStart[stages];
    const int end = kept.pairStart[stages + 1];
    for (double* a : {re, im}) {
        for (int c = begin; c < end; ++c) {
            std::swap(a[kept.pairI[c]], a[kept.pairJ[c]]);
        }
    }
}

// The stages pick their code for the processor when the program is loaded.
// Under the thread sanitizer that choice would run before the sanitizer is
// ready and end the program at once, so its build takes the default code.
#if defined(__SANITIZE_THREAD__)
#define FFT_CLONES
#else
#define FFT_CLONES __attribute__((target_clones("avx2", "default")))
#endif

inline void Butterfly(double& xr, double& xi, double& yr, double& yi, double ur, double ui) {
    const double tr = ur * yr - ui * yi;
    const double ti = ur * yi + ui * yr;
    yr = xr - tr;
    yi = xi - ti;
    xr = xr + tr;
    xi = xi + ti;
}

// One stage's butterflies for the columns j0 .. j0 + count - 1, whose factors
// are fr[0 ..] and fi[0 ..], across all blocks.
FFT_CLONES void OneStage(double* re, double* im, int n, int half, int j0, int count,
                         const double* fr, const double* fi) {
    const int le = 2 * half;
    for (int base = j0; base < n; base += le) {
        double* __restrict ar = re + base;
        double* __restrict ai = im + base;
        double* __restrict br = re + base + half;
        double* __restrict bi = im + base + half;
        for (int c = 0; c < count; ++c) {
            Butterfly(ar[c], ai[c], br[c], bi[c], fr[c], fi[c]);
        }
    }
}

// Stages l and l + 1 over one block of 4h points (h = 2^(l-1)): for each
// column c, the two stage-l butterflies that feed the two stage-(l+1) ones.
// The pointers are parameters so that the compiler knows they do not overlap.
__attribute__((always_inline)) inline void TwoStageBlock(
    double* __restrict r0, double* __restrict i0, double* __restrict r1, double* __restrict i1,
    double* __restrict r2, double* __restrict i2, double* __restrict r3, double* __restrict i3,
    int h, const double* __restrict f1r, const double* __restrict f1i, const double* __restrict f2r,
    const double* __restrict f2i) {
    for (int c = 0; c < h; ++c) {
        double ar = r0[c], ai = i0[c], br = r1[c], bi = i1[c];
        double cr = r2[c], ci = i2[c], dr = r3[c], di = i3[c];
        Butterfly(ar, ai, br, bi, f1r[c], f1i[c]);
        Butterfly(cr, ci, dr, di, f1r[c], f1i[c]);
        Butterfly(ar, ai, cr, ci, f2r[c], f2i[c]);
        Butterfly(br, bi, dr, di, f2r[c + h], f2i[c + h]);
        r0[c] = ar;
        i0[c] = ai;
        r1[c] = br;
        i1[c] = bi;
        r2[c] = cr;
        i2[c] = ci;
        r3[c] = dr;
        i3[c] = di;
    }
}

FFT_CLONES void TwoStages(double* re, double* im, int n, int h, const double* f1r,
                          const double* f1i, const double* f2r, const double* f2i) {
    for (int base = 0; base < n; base += 4 * h) {
        double* r = re + base;
        double* i = im + base;
        TwoStageBlock(r, i, r + h, i + h, r + 2 * h, i + 2 * h, r + 3 * h, i + 3 * h, h, f1r, f1i,
                      f2r, f2i);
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
        BitReverse(re, im, n, stages);
    }

    const KeptWork& kept = Kept();
    int l = 1;
    for (; l + 1 <= stages && l + 1 <= kKeptStages; l += 2) {
        const int h = 1 << (l - 1);
        TwoStages(re, im, n, h, kept.factorRe + h - 1, kept.factorIm + h - 1,
                  kept.factorRe + 2 * h - 1, kept.factorIm + 2 * h - 1);
    }
    for (; l <= stages; ++l) {
        const int half = 1 << (l - 1);
        if (l <= kKeptStages) {
            OneStage(re, im, n, half, 0, half, kept.factorRe + half - 1, kept.factorIm + half - 1);
            continue;
        }
        double wr;
        double wi;
        StepFactor(half, wr, wi);
        double ur = 1.0;
        double ui = 0.0;
        double fr[kChunk];
        double fi[kChunk];
        for (int j0 = 0; j0 < half; j0 += kChunk) {
            const int count = half - j0 < kChunk ? half - j0 : kChunk;
            AdvanceFactors(wr, wi, ur, ui, fr, fi, count);
            OneStage(re, im, n, half, j0, count, fr, fi);
        }
    }
    return 0;
}
