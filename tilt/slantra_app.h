#pragma once

#include "ui/dialog_application.h"

namespace tarvik::tilt {

// The tilt display's application object.
class CSlantraApp final : public ui::DialogApplication {
  public:
    CSlantraApp(int& argc, char** argv)
        : DialogApplication(argc, argv, QStringLiteral("slantra")) {}
};

}  // namespace tarvik::tilt
