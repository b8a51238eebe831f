#pragma once

#include "ui/dialog_application.h"

namespace tarvik::recorder {

// The recorder's application object.
class CLogwellApp final : public ui::DialogApplication {
  public:
    CLogwellApp(int& argc, char** argv)
        : DialogApplication(argc, argv, QStringLiteral("logwell")) {}
};

}  // namespace tarvik::recorder
