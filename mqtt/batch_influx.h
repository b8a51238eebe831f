#pragma once

#include <string>

#include "mqtt/report_batch.h"

namespace tarvik::mqtt {

// The batch as InfluxDB line protocol, one line per report:
// tarvik,serial=TP-0001,model=TRKPRIM x=8192i,y=8190i,z=8400i 1766052900008000000
// with raw counts and each report's time in nanoseconds since 1970 (8 ms apart).
std::string BatchInflux(const ReportBatch& batch);

}  // namespace tarvik::mqtt
