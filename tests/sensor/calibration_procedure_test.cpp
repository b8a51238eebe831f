/*
 * Takes the six-position calibration through its stages with made-up readings: recognising which
 * face is up, judging steadiness, capturing a face, and solving for offset and gain. FaceCapture
 * consumes one reading at a time and reports a step until it has a mean. The solver wants one such
 * mean for each face, in the order of kSixFaces. Readings are simulated as offset + gain * g, the
 * relation the solver has to invert.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sensor/calibration_face.h"
#include "sensor/face_capture.h"
#include "sensor/six_position_solver.h"
#include "sensor/steadiness_window.h"

namespace tarvik {
namespace {

// What a sensor with `calibration` reads, in nominal g, for a true acceleration `g`.
AccelerationG Nominal(const SensorCalibration& calibration, const AccelerationG& g) {
    AccelerationG reading{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // The offset is added after the gain, so it is in nominal g and is not itself scaled.
        reading[axis] = calibration[axis].offsetG + calibration[axis].gain * g[axis];
    }
    return reading;
}

AccelerationG Gravity(CalibrationFace face) {
    AccelerationG g{};
    g[UpAxis(face)] = UpReadingG(face);
    return g;
}

// The three axes have different errors, so a solver that mixed up two axes would be caught.
const SensorCalibration kSensor{{{0.02, 1.0}, {-0.015, 1.03}, {0.04, 0.97}}};

TEST(CalibrationFaceTest, EachFaceHasItsUpAxisAndSign) {
    for (const CalibrationFace face : kSixFaces) {
        SCOPED_TRACE(FaceName(face));
        EXPECT_TRUE(ShowsFace(face, Gravity(face)));
        // A face must be recognised before the sensor is calibrated: with Z up this sensor reads
        // {0.02, -0.015, 1.01}.
        EXPECT_TRUE(ShowsFace(face, Nominal(kSensor, Gravity(face))));
        for (const CalibrationFace other : kSixFaces) {
            EXPECT_EQ(ShowsFace(face, Gravity(other)), face == other) << FaceName(other);
        }
    }
    EXPECT_EQ(FaceName(CalibrationFace::YDown), "Y down");
    EXPECT_TRUE(ShowsFace(CalibrationFace::ZUp, {0.6, 0, 0.75}));  // tilted by 40°
    // At x 0.7 and z 0.69 the tilt is just past 45°, and the face no longer counts.
    EXPECT_FALSE(ShowsFace(CalibrationFace::ZUp, {0.7, 0, 0.69}));
}

TEST(SteadinessWindowTest, SteadyOnlyWhenFullAndEveryReadingNearTheMean) {
    SteadinessWindow window(4, 0.05);
    for (int i = 0; i < 3; ++i) {
        window.Add({0, 0, 1});
        EXPECT_FALSE(window.Steady()) << "not full after " << i + 1;
    }
    window.Add({0.04, 0, 1});  // mean 0.01: every reading within 0.03
    EXPECT_TRUE(window.Steady());
    // The mean of y over the four readings becomes -0.05, so the jolt lies 0.15 from it, beyond
    // the allowed 0.05.
    window.Add({0, -0.2, 1});  // a jolt
    EXPECT_FALSE(window.Steady());
    // Three more readings leave the jolt as the oldest of the four; the one added after the loop
    // pushes it out.
    for (int i = 0; i < 3; ++i) {
        window.Add({0, 0, 1});
    }
    EXPECT_FALSE(window.Steady()) << "the jolt is still in the window";
    window.Add({0, 0, 1});
    EXPECT_TRUE(window.Steady());
    EXPECT_EQ(window.Mean(), (AccelerationG{0, 0, 1}));
}

TEST(FaceCaptureTest, WaitsForTheFaceHeldStillThenAveragesItAndStartsAgainWhenMoved) {
    // Three readings make a steady window, four are averaged, 40 is the limit on readings, and
    // 0.05 g is the allowed spread.
    const FaceCaptureTiming timing{3, 4, 40, 0.05};
    FaceCapture capture(CalibrationFace::XDown, timing);
    std::vector<FaceCapture::Step> steps;
    const auto add = [&](const AccelerationG& reading, int times) {
        for (int i = 0; i < times; ++i) {
            steps.push_back(capture.Add(reading));
        }
    };
    // These readings are steady but show the wrong face, so the step stays Waiting.
    add({0, 0, 1}, 5);     // still on the last face
    add({-1, 0, 0}, 4);    // turned: steady at the third reading
    add({-0.5, 0, 0}, 1);  // knocked
    add({-0.98, 0.01, 0}, 5);
    using Step = FaceCapture::Step;
    const std::vector<Step> expected{
        Step::Waiting, Step::Waiting, Step::Waiting, Step::Waiting,   Step::Waiting,
        Step::Waiting, Step::Waiting, Step::Steady,  Step::Averaging, Step::Moved,
        Step::Waiting, Step::Waiting, Step::Steady,  Step::Averaging, Step::Averaging};
    EXPECT_EQ(steps, expected);
    // The average counts from the Steady reading: Steady, two Averaging and this one make four. A
    // mean of -0.98 also proves that the readings of -1 taken before the knock were thrown away.
    EXPECT_EQ(capture.Add({-0.98, 0.01, 0}), Step::Done);
    EXPECT_NEAR(capture.Mean()[0], -0.98, 1e-12);
    EXPECT_NEAR(capture.Mean()[1], 0.01, 1e-12);
}

TEST(FaceCaptureTest, GivesUpWhenTheFaceIsNotTakenInTime) {
    // The readings are steady on the wrong face, so averaging never begins and the tenth reading,
    // the limit set here, ends the capture.
    FaceCapture capture(CalibrationFace::ZUp, {3, 4, 10, 0.05});
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(capture.Add({1, 0, 0}), FaceCapture::Step::Waiting);
    }
    EXPECT_EQ(capture.Add({1, 0, 0}), FaceCapture::Step::GaveUp);
}

TEST(SixPositionSolverTest, FindsEachAxisOffsetAndGainFromItsTwoFaces) {
    SixFaceReadings readings;
    for (std::size_t i = 0; i < kSixFaces.size(); ++i) {
        readings[i] = Nominal(kSensor, Gravity(kSixFaces[i]));
    }
    // The two faces of an axis are enough. Y up reads 1.015 and Y down -1.045: half their sum is
    // the offset -0.015, half their difference the gain 1.03.
    const SensorCalibration solved = SolveSixPositions(readings);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(solved[axis].offsetG, kSensor[axis].offsetG, 1e-12) << axis;
        EXPECT_NEAR(solved[axis].gain, kSensor[axis].gain, 1e-12) << axis;
    }
    EXPECT_NEAR(LargestResidualG(solved, readings), 0, 1e-12);

    // A face laid 5° askew: the axes still solve, the residual shows the tilt's cross-axis part.
    readings[0][1] += kSensor[1].gain * std::sin(5 * std::numbers::pi / 180);
    // The first face now has a true vector of 1 along its own axis and sin 5° = 0.087 across it.
    // Its length is about 1.0038, so the residual is about 0.0038 g.
    EXPECT_NEAR(LargestResidualG(SolveSixPositions(readings), readings),
                std::hypot(1.0, std::sin(5 * std::numbers::pi / 180)) - 1, 1e-9);
}

TEST(SixPositionSolverTest, ATareTakesTheOffsetsAndKeepsTheGains) {
    // One resting reading with Z up gives three offsets once the gains are known: for z, 1.01 -
    // 0.97 * 1 = 0.04.
    const SensorCalibration tare = SolveZeroOnly(Nominal(kSensor, {0, 0, 1}), kSensor);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(tare[axis].offsetG, kSensor[axis].offsetG, 1e-12) << axis;
        EXPECT_EQ(tare[axis].gain, kSensor[axis].gain) << axis;
    }
    const AccelerationG atRest = CalibratedReading(tare, Nominal(kSensor, {0, 0, 1}));
    EXPECT_NEAR(atRest[2], 1.0, 1e-12);

    const SensorCalibration fresh = SolveZeroOnly({0.01, -0.02, 1.03}, SensorCalibration{});
    EXPECT_NEAR(fresh[0].offsetG, 0.01, 1e-12);
    EXPECT_NEAR(fresh[1].offsetG, -0.02, 1e-12);
    EXPECT_NEAR(fresh[2].offsetG, 0.03, 1e-12);
    EXPECT_EQ(fresh[2].gain, 1.0);
}

}  // namespace
}  // namespace tarvik
