// Drawing the Smith chart as SVG text.
#include "output/smith_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "analysis/portable_math.h"
#include "common/real.h"
#include "output/number_format.h"
#include "output/xml_text.h"

namespace standwave {

namespace {

// The chart maps the unit circle of the reflection onto the canvas: with these figures it spans x
// from 90 to 550 and y from 166 to 626, which leaves room for the title above and the legend
// below.
constexpr double kCentreX = 320.0;
constexpr double kCentreY = 396.0;
constexpr double kRadius = 230.0;
constexpr double kPi = 3.141592653589793;
// sqrt of chi-square's 95 % point with two degrees of freedom (5.991).
constexpr double kEllipse95 = 2.4477468306808161;

// A coordinate on the canvas, as a string to join others with.
std::string at(double value) { return std::string(coordinateText(value)); }

double screenX(double u) { return kCentreX + kRadius * u; }
// The canvas counts y downwards, so v is subtracted: v = 1 gives 396 - 230 = 166, the top of the
// rim.
double screenY(double v) { return kCentreY - kRadius * v; }

// A thin layer over the sink that it refers to but does not own. Elements go out in the order of
// the calls, and SVG paints later ones over earlier ones, so the call order decides what stays
// visible.
struct Svg {
  TextSink& sink;
  void emit(std::string_view text) { put(sink, text); }
  // Attributes and content are written as given, without escaping. Text that comes from a
  // measurement has to pass through xmlText before it gets here.
  void text(double x, double y, std::string_view attributes, std::string_view content) {
    emit("<text x=\"" + at(x) + "\" y=\"" + at(y) + "\" " + std::string(attributes) + ">");
    emit(content);
    emit("</text>\n");
  }
  void line(double x1, double y1, double x2, double y2, std::string_view attributes) {
    emit("<line x1=\"" + at(x1) + "\" y1=\"" + at(y1) + "\" x2=\"" + at(x2) + "\" y2=\"" + at(y2) + "\" " +
         std::string(attributes) + "/>\n");
  }
  void circle(double x, double y, double r, std::string_view attributes) {
    emit("<circle cx=\"" + at(x) + "\" cy=\"" + at(y) + "\" r=\"" + at(r) + "\" " + std::string(attributes) + "/>\n");
  }
};

// A value a reader of the chart wants: three decimals below 10, fewer above.
std::string readable(double value) {
  // The size decides, not the sign, so -12.345 gets two decimals as 12.345 does. It is looked at
  // before rounding: 9.9996 still takes three decimals and reads 10.000.
  const double magnitude = std::fabs(value);
  return fixedText(value, magnitude < 10.0 ? 3 : magnitude < 100.0 ? 2 : magnitude < 1000.0 ? 1 : 0);
}

// The constant-resistance circles, the constant-reactance arcs and their labels.
void drawGrid(Svg& svg) {
  svg.emit("<g class=\"grid\" fill=\"none\" stroke=\"#b8b8b8\" stroke-width=\"1\">\n");
  constexpr std::array<double, 5> kValues{0.2, 0.5, 1.0, 2.0, 5.0};
  for (const double r : kValues) {
    // The circle of resistance r has its centre at r / (1 + r) on the real axis and the radius 1 /
    // (1 + r), so each passes through u = 1, the open circuit. For r = 1 that is a centre at x =
    // 435 and a radius of 115.
    const double centre = r / (1.0 + r);
    svg.circle(screenX(centre), kCentreY, kRadius / (1.0 + r), r == 1.0 ? "stroke=\"#888\"" : "");
  }
  for (const double x : kValues) {
    // Each reactance is drawn twice, mirrored about the real axis. The mirrored arc bends the
    // other way, hence the sweep flag that follows the sign.
    for (const double sign : {1.0, -1.0}) {
      const double reactance = sign * x;
      const double denominator = reactance * reactance + 1.0;
      // The rim point is (jx - 1) / (jx + 1) split into its real and imaginary parts. For x = 0.5
      // it is u = -0.75 / 1.25 = -0.6 and v = 1 / 1.25 = 0.8, which lies on the unit circle.
      const double u = (reactance * reactance - 1.0) / denominator;
      const double v = 2.0 * reactance / denominator;
      // The arc of the circle about (1, 1/x) from the rim to the open circuit,
      // the short way round, bending towards the real axis.
      svg.emit("<path d=\"M " + at(screenX(u)) + " " + at(screenY(v)) + " A " + at(kRadius / x) + " " +
               at(kRadius / x) + " 0 0 " + (sign > 0.0 ? "0" : "1") + " " + at(screenX(1.0)) + " " + at(kCentreY) +
               "\"" + (x == 1.0 ? " stroke=\"#888\"" : "") + "/>\n");
    }
  }
  // The zero reactance is a straight line, which no arc can give, so it is drawn on its own. The
  // rim follows last and covers the ends of the arcs.
  svg.line(screenX(-1.0), kCentreY, screenX(1.0), kCentreY, "stroke=\"#888\"");
  svg.circle(kCentreX, kCentreY, kRadius, "stroke=\"#333\" stroke-width=\"1.5\"");
  svg.emit("</g>\n");
  svg.emit("<g class=\"grid-labels\" font-size=\"13\" fill=\"#555\">\n");
  for (const double r : kValues) {
    // Where the circle meets the real axis on its left.
    const double u = (r - 1.0) / (r + 1.0);
    // For r = 0.2 the crossing is at u = -0.8 / 1.2, about -0.667. The label is shifted right and
    // up from there to keep clear of the circle and the axis.
    svg.text(screenX(u) + 3.0, kCentreY - 4.0, "", r < 1.0 ? fixedText(r, 1) : fixedText(r, 0));
  }
  for (const double x : kValues) {
    for (const double sign : {1.0, -1.0}) {
      const double reactance = sign * x;
      const double denominator = reactance * reactance + 1.0;
      // Just inside the rim, where the arc meets it.
      const double u = 0.9 * (reactance * reactance - 1.0) / denominator;
      // The arc's end point is pulled in to nine tenths of the radius. For x = 1 that is u = 0 and
      // v = 0.9, so y = 396 - 207 = 189, and 4 more lowers the baseline to centre the text on the
      // point.
      const double v = 0.9 * 2.0 * reactance / denominator;
      const std::string label =
          (sign > 0.0 ? "+" : "\xE2\x88\x92") + (x < 1.0 ? fixedText(x, 1) : fixedText(x, 0)) + "j";
      svg.text(screenX(u), screenY(v) + 4.0, "text-anchor=\"middle\"", label);
    }
  }
  svg.emit("</g>\n");
}

// The scale of wavelengths towards the generator around the rim: 0 at the
// short circuit's point (the left end of the real axis), clockwise.
void drawWavelengthScale(Svg& svg) {
  svg.emit("<g class=\"wavelengths\" stroke=\"#333\" font-size=\"12\" fill=\"#333\">\n");
  // Half a wavelength is one full turn, so 50 ticks of 0.01 close the circle at 7.2 degrees each.
  // Tick 50 would fall on tick 0 again, which is why the loop ends at 49.
  for (int tick = 0; tick < 50; ++tick) {
    // The angle starts at pi, the left end, and falls, which runs clockwise on the chart. Tick 25
    // gives pi - pi = 0, so 0.25 stands at the right end.
    const double angle = kPi - 4.0 * kPi * tick / 100.0;
    // The portable sine and cosine keep the printed coordinates the same on every platform.
    const portable::SineCosine rim = portable::sincos(angle);
    const double inner = kRadius + 2.0;
    const double outer = kRadius + (tick % 5 == 0 ? 12.0 : 7.0);
    svg.line(kCentreX + inner * rim.cosine, kCentreY - inner * rim.sine, kCentreX + outer * rim.cosine,
             kCentreY - outer * rim.sine, "");
    if (tick % 5 == 0) {
      // The labels sit outside the longest ticks. They switch off the stroke inherited from the
      // group, which would otherwise outline and thicken the digits.
      const double label = kRadius + 26.0;
      svg.text(kCentreX + label * rim.cosine, kCentreY - label * rim.sine + 4.0,
               "text-anchor=\"middle\" stroke=\"none\"", fixedText(tick / 100.0, 2));
    }
  }
  svg.emit("</g>\n");
  svg.text(kCentreX, kCentreY - kRadius - 44.0, "text-anchor=\"middle\" font-size=\"13\" fill=\"#333\"",
           "wavelengths towards the generator \xE2\x86\x92 (clockwise)");
}

// The load's point, its ellipse of 95 %, the VSWR circle and the minimum.
void drawLoad(Svg& svg, const LoadImpedance& z) {
  const double g = z.reflection.value;
  svg.circle(kCentreX, kCentreY, kRadius * g,
             "fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" stroke-dasharray=\"7 4\"");
  // The voltage minimum: Gamma = -|G|, where z = 1 / VSWR.
  svg.emit("<rect x=\"" + at(screenX(-g) - 5.0) + "\" y=\"" + at(kCentreY - 5.0) +
           "\" width=\"10\" height=\"10\" fill=\"#2c9c3c\"/>\n");
  // The radius from the centre through the load to the scale.
  const double magnitude = std::sqrt(z.gammaRe * z.gammaRe + z.gammaIm * z.gammaIm);
  // A perfectly matched load lies on the centre and has no direction, so no radius is drawn and
  // the division by zero is avoided. Otherwise the line is stretched to 244 units: for 0.3 + 0.4j
  // the magnitude is 0.5, reach is 488 and the end lies 146.4 right and 195.2 up.
  if (magnitude > 0.0) {
    const double reach = (kRadius + 14.0) / magnitude;
    svg.line(kCentreX, kCentreY, kCentreX + reach * z.gammaRe, kCentreY - reach * z.gammaIm,
             "stroke=\"#c0392b\" stroke-width=\"1.2\"");
  }
  // The ellipse: the eigenvectors of the covariance of (Re G, Im G).
  const double a = z.gammaCovariance[0][0];
  const double b = z.gammaCovariance[0][1];
  const double c = z.gammaCovariance[1][1];
  const double mean = (a + c) / 2.0;
  // The two eigenvalues are mean + spread and mean - spread. For variances 4e-4 and 2e-4 with
  // covariance 1e-4 the mean is 3e-4 and the spread about 1.414e-4, which gives semi-axes of about
  // 11.8 and 7.1 units on the canvas.
  const double spread = std::sqrt(((a - c) / 2.0) * ((a - c) / 2.0) + b * b);
  // For a nearly flat ellipse rounding can take an eigenvalue just below zero. The clamp turns
  // that into a zero axis instead of a NaN in the text.
  const double major = kEllipse95 * std::sqrt(std::max(mean + spread, 0.0)) * kRadius;
  const double minor = kEllipse95 * std::sqrt(std::max(mean - spread, 0.0)) * kRadius;
  // Its angle on the canvas, whose y axis points down.
  const double degrees = -0.5 * portable::atan2(2.0 * b, a - c) * 180.0 / kPi;
  const double x = screenX(z.gammaRe);
  const double y = screenY(z.gammaIm);
  // rx takes the major axis, so the angle must be that of the major axis. With the variances 4e-4
  // and 2e-4 it is -22.5 degrees, which lifts the right end. The rotation names the ellipse's own
  // centre, since SVG would otherwise turn it about the canvas origin.
  svg.emit("<ellipse cx=\"" + at(x) + "\" cy=\"" + at(y) + "\" rx=\"" + at(major) + "\" ry=\"" + at(minor) +
           "\" transform=\"rotate(" + at(degrees) + " " + at(x) + " " + at(y) +
           ")\" fill=\"#c0392b\" fill-opacity=\"0.25\" stroke=\"#c0392b\"/>\n");
  // Drawn after the ellipse and the radius so that the dot stays on top of both.
  svg.circle(x, y, 5.0, "class=\"load\" fill=\"#c0392b\" stroke=\"#fff\" stroke-width=\"1.5\"");
}

// A standard uncertainty to two significant digits.
std::string uncertaintyText(double u) {
  // Written as a negation so that a NaN ends here too, along with zero and negative values.
  if (!(u > 0.0)) return "0";
  int decimals = 1;
  double unit = 0.1;
  // Moves on one decimal until the unit is the second significant digit. For 0.0123 the unit goes
  // 0.1, 0.01, 0.001 and the text is 0.012. A value of 1 or more keeps one decimal, and the limit
  // of 12 ends the loop for tiny ones.
  while (u < unit * 10.0 && decimals < 12) {
    unit /= 10.0;
    ++decimals;
  }
  return fixedText(u, decimals);
}

// The sign of the imaginary part becomes the operator between the parts, so only its size is
// printed: 1.2 and -0.45 give 1.200 and 0.450j with a minus between them.
std::string complexText(double re, double im) {
  return readable(re) + (im < 0.0 ? " \xE2\x88\x92 " : " + ") + readable(std::fabs(im)) + "j";
}

}  // namespace

void writeSmithChart(TextSink& sink, const RunResult& input) {
  Svg svg{sink};
  const std::string width = std::to_string(kSmithWidth);
  const std::string height = std::to_string(kSmithHeight);
  svg.emit("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.emit("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\" font-family=\"sans-serif\">\n");
  svg.emit("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
  // The header line is a fixed-width array without a terminator, so its length is passed along.
  std::string header(input.measurement.headerLine.data(), input.measurement.headerLine.size());
  // For a header of blanks the search returns npos, and adding 1 wraps it to 0, so the whole
  // string is erased and the title falls back to the program's name.
  header.erase(header.find_last_not_of(' ') + 1);
  svg.text(20, 30, "font-size=\"18\" font-weight=\"bold\" fill=\"#111\"",
           header.empty() ? "standwave" : xmlText(header));
  const LoadImpedance* z = input.impedance ? &*input.impedance : nullptr;
  if (z != nullptr) {
    std::string line1 = "Smith chart of the load: z_L = " + complexText(z->real.value, z->imag.value) + " (\xC2\xB1 " +
                        uncertaintyText(z->real.standardUncertainty) + ", \xC2\xB1 " +
                        uncertaintyText(z->imag.standardUncertainty) + ")";
    if (z->inOhms) line1 += ", " + complexText(z->realOhm.value, z->imagOhm.value) + " \xCE\xA9";
    svg.text(20, 54, "font-size=\"14\" fill=\"#333\"", line1);
    const double g = z->reflection.value;
    const double lambda = input.impedance ? input.pattern.wavelengthMm : 0.0;
    // The VSWR is worked out from the reflection: 0.36 gives 1.36 / 0.64 = 2.125.
    const std::string line2 = "|\xCE\x93_L| = " + readable(g) + " at " + fixedText(z->phaseDeg.value, 1) +
                              "\xC2\xB0, VSWR " + readable((1.0 + g) / (1.0 - g));
    svg.text(20, 74, "font-size=\"14\" fill=\"#333\"", line2);
    std::string line3 = "d = " + readable(z->distanceMm.value) + " mm";
    // Without a known wavelength the distance stays in millimetres alone, and nothing is divided
    // by zero.
    if (lambda > 0.0) line3 += " = " + readable(z->distanceMm.value / lambda) + " \xCE\xBB_g";
    line3 += " to the load's minimum from the short's at " + readable(input.settings.impedance.shortMinimumMm) + " mm";
    svg.text(20, 94, "font-size=\"14\" fill=\"#333\"", line3);
  } else {
    svg.text(20, 54, "font-size=\"14\" fill=\"#333\"",
             "Smith chart: no load to show, the readings gave no pattern to read its impedance from");
  }
  // The grid comes first so that the load's marks are painted over it.
  drawGrid(svg);
  drawWavelengthScale(svg);
  if (z != nullptr) drawLoad(svg, *z);
  // The legend.
  const double top = kCentreY + kRadius + 50.0;
  // The legend starts at y = 396 + 230 + 50 = 676 and its rows follow 22 units apart.
  svg.emit("<g class=\"legend\" font-size=\"14\" fill=\"#222\">\n");
  svg.line(24, top, 52, top, "stroke=\"#1f5fbf\" stroke-width=\"2\" stroke-dasharray=\"7 4\"");
  svg.text(60, top + 5.0, "",
           z != nullptr ? "VSWR circle, |\xCE\x93| = " + readable(z->reflection.value) : std::string("VSWR circle"));
  svg.emit("<rect x=\"33\" y=\"" + at(top + 17.0) + "\" width=\"10\" height=\"10\" fill=\"#2c9c3c\"/>\n");
  svg.text(60, top + 27.0, "", "voltage minimum, r = 1 / VSWR: 0 on the scale");
  svg.circle(38, top + 44.0, 5.0, "fill=\"#c0392b\"");
  std::string load = "the load and its 95 % ellipse";
  std::string note;
  if (z != nullptr) {
    // Wavelengths towards the generator at the load: 0.5 - d / lambda_g, in [0, 0.5).
    const double lambda = input.impedance ? input.pattern.wavelengthMm : 0.0;
    if (lambda > 0.0) {
      // Moving from the minimum to the load runs against the scale. For 13.61 mm of 44.511 mm it
      // is 0.5 - 0.306 = 0.194. A distance of zero gives 0.5, the same point as 0, and is wrapped
      // to it.
      double w = 0.5 - z->distanceMm.value / lambda;
      if (w >= 0.5) w -= 0.5;
      load += "; its radius reads " + fixedText(w, 3) + " \xCE\xBB on the scale";
    }
    // The dot's 5 units are about 0.022 in the reflection's own scale. The scaled root of the
    // larger variance is the ellipse's widest reach along either axis, so below that size the dot
    // hides it and a note says so.
    const double dot = 5.0 / kRadius;
    if (kEllipse95 * std::sqrt(std::max(z->gammaCovariance[0][0], z->gammaCovariance[1][1])) < dot)
      note = "(the ellipse is smaller than the dot)";
  }
  svg.text(60, top + 49.0, "", load);
  // The last row moves down only when the note is there, from 747 to 769, which is still inside
  // the canvas height of 800.
  double next = top + 71.0;
  if (!note.empty()) {
    svg.text(60, next, "font-size=\"13\" fill=\"#555\"", note);
    next += 22.0;
  }
  svg.text(24, next, "font-size=\"13\" fill=\"#555\"",
           "resistance circles r and reactance arcs x, normalized to the guide's wave impedance");
  svg.emit("</g>\n");
  svg.emit("</svg>\n");
}

}  // namespace standwave
