#pragma once

#include "tilt/slantra_application_id.h"
#include "ui/dialog_application.h"

namespace tarvik::tilt {

// The tilt display's application object.
class CSlantraApp final : public ui::DialogApplication {
  public:
    CSlantraApp(int& argc, char** argv)
        : DialogApplication(argc, argv, QString::fromLatin1(kSlantraApplicationId)) {}
};

}  // namespace tarvik::tilt
