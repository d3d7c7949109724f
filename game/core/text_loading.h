// TextLoading: a "Loading" caption whose dots count up once a second (Loading. Loading.. Loading...
// Loading), shown while a leaderboard waits for its list.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace qr {

class TextLoading : public Component {
  public:
    Ref<ui::Text> textLoading;
    std::string originText = "Loading";
    int numDots = 0;

    // Takes the localised caption and starts the dots from none; the first one shows after 0.25 s.
    void CallStart();

  private:
    void StepDots();
};

}  // namespace qr
