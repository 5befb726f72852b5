// Recordings as a lab makes them, good or spoiled in one known way: the
// detector clipped, its gain or zero drifting, or a square-law detector read
// as linear. Built on the physics of recording_model.h; the warnings' tests
// take their cases from here.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/measurement.h"
#include "support/recording_model.h"

namespace standwave {

// kSquareLaw: a square-law detector's readings run as linear; kLinearAsSquare:
// a linear detector's readings run as square-law (the run's law is lawFor's).
enum class Spoil { kNone, kClipped, kGainDrift, kOffsetDrift, kSquareLaw, kLinearAsSquare };

// The detector law the run assumes for each spoil: 2 for kLinearAsSquare, else 1.
double lawFor(Spoil spoil);

// The warning code each spoil must raise ("" for none).
std::string_view codeFor(Spoil spoil);

struct LabRecording {
  RecordingSetup setup;  // the physics, noise included
  SampleSeries series;   // the readings, spoiled
};

// One recording drawn from `state` (advanced): a linear detector on the
// method's load of 0.284 behind a test guide of 15 to 30 cm at 0.1 to 0.2
// dB/cm (so a reflection of 0.07 to 0.2 at the probe), 400 to 797 readings
// 0.25 to 1 mm apart on WR-90 at 9.4 GHz (22 to 89 samples per half guide
// wavelength; no more than 29 cycles, as a run takes 30 periods), any phase, Gaussian noise of `noise` times the mean
// reading; then spoiled: clipped at 50 to 90 % of the way from the mean to the highest noise-free reading; the gain
// rising or falling by 30 % over the record; the zero drifting by 10 to 20 % of the mean reading; or read by a
// square-law detector (kLinearAsSquare leaves the readings as they are: its
// spoil is the law the run assumes). The same state gives the same recording on every machine.
LabRecording labRecording(std::uint64_t& state, Spoil spoil, double noise);

}  // namespace standwave
