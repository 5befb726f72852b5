// exp, log, sine, cosine and arc tangent from + - * / and exact scaling alone,
// so that the fit gives the same bits on every build (the C libraries of
// Linux, Windows and the web round these functions differently).
#pragma once

namespace standwave::portable {

// e^x, within 2 ulp; below -745 it is 0, above 709 infinity.
double exp(double x);

// ln x for x > 0, within 2 ulp; 0 gives -infinity, below 0 NaN.
double log(double x);

// x^y for x > 0, as exp(y ln x).
double pow(double x, double y);

struct SineCosine {
  double sine = 0.0;
  double cosine = 1.0;
};

// sin x and cos x, within 2 ulp for |x| up to 1e6 (the fit's phases stay far below).
SineCosine sincos(double x);

// The angle of (x, y) in (-pi, pi], as atan2; (0, 0) gives 0.
double atan2(double y, double x);

}  // namespace standwave::portable
