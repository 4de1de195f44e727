#pragma once
// The spectrum's one transform: in-place iterative radix-2 FFT over separate
// real and imaginary arrays.

class MyFFT {
public:
    MyFFT() = default;
    ~MyFFT() = default;

    // Forward transform, X[k] = sum x[t] exp(-2 pi i k t / n), unscaled and
    // unwindowed, left in re and im. n must be a power of two (1, 2, 4, ...);
    // any other n leaves the arrays alone and gives -1. Otherwise 0.
    // Allocates nothing: the first call fills fixed tables in static storage
    // that every later call reuses.
    int Transform(double* re, double* im, int n);
};
