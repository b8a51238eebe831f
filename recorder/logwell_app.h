/*
 * Ties the shared dialog application base to this program's desktop identifier, so that callers
 * pass only argc and argv.
 */
#pragma once

#include "recorder/logwell_application_id.h"
#include "ui/dialog_application.h"

namespace tarvik::recorder {

// The recorder's application object.
class CLogwellApp final : public ui::DialogApplication {
  public:
    CLogwellApp(int& argc, char** argv)
        : DialogApplication(argc, argv, QString::fromLatin1(kLogwellApplicationId)) {}
};

}  // namespace tarvik::recorder
