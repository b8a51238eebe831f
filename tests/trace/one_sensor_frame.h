#pragma once

#include <gtest/gtest.h>
#include <QTest>
#include <memory>

#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/simulated_sensors.h"
#include "trace/main_frame.h"

namespace tarvik::testing {

// A main frame, shown, on one simulated TRKPRIM sensor "P-A" that lies still with Z up.
inline void ShowOneSensorFrame(ScriptedPrompts& prompts, std::unique_ptr<sim::SimulatedBus>& bus,
                               std::unique_ptr<trace::CMainFrame>& frame) {
    sim::SimulationScenario scenario;
    scenario.sensors = {FixedSensor(u"P-A", PRODUCT_ID_TRKPRIM, {0, 0, 4096})};
    bus = std::make_unique<sim::SimulatedBus>(std::move(scenario));
    frame = std::make_unique<trace::CMainFrame>(*bus, prompts);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
}

}  // namespace tarvik::testing
