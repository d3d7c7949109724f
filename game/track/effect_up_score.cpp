/*
 * Start saves the text's resting colour and size, StartEffect turns the target into per-step
 * changes, and FixedUpdate applies them until mesEffect drops. Start has to run first, because
 * both halves are measured from that saved look.
 */
#include "game/track/effect_up_score.h"

#include "engine/core/game_object.h"
#include "game/track/score_text.h"

namespace qr {

void EffectUpScore::Start() {
    if (!text) text = GetComponent<ui::Text>();
    timeHalfEffect = timeEffect / 2;
    if (text) {
        oldColor = text->color;
        oldSize = static_cast<float>(text->fontSize);
    }
}

void EffectUpScore::StartEffect(float score) {
    if (!text) text = GetComponent<ui::Text>();
    // Halving is integer division, so a timeEffect of 1 gives 0 here; raising it to 1 keeps the
    // divisions below finite.
    if (timeHalfEffect <= 0) timeHalfEffect = 1;
    scoreNew = score;
    stepScore = timeEffect > 0 ? score / static_cast<float>(timeEffect) : score;
    const float half = static_cast<float>(timeHalfEffect);
    stepColor = Color((colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
                      (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half);
    // With addSizeFont 5 and a half of 5, each step adds 1, so size 20 swells to 25 and then
    // returns.
    stepSize = static_cast<float>(addSizeFont) / half;
    scoreRun = 0;
    runTime = 0;
    runUp = true;
    firstHalfDone_ = false;
    // Restarting from the saved look, not the text's current one, keeps a call made mid-effect
    // from adding tint and size on top.
    colorNow_ = oldColor;
    sizeNow_ = oldSize;
    mesEffect = true;
}

void EffectUpScore::Show(float value) {
    if (text) text->SetText(FormatScorePlain(value));
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect) return;
    scoreRun += stepScore;
    Show(scoreRun);
    if (runTime < timeHalfEffect) {
        ++runTime;
        const float sign = runUp ? 1.0f : -1.0f;
        colorNow_ = Color(colorNow_.r + sign * stepColor.r, colorNow_.g + sign * stepColor.g,
                          colorNow_.b + sign * stepColor.b, colorNow_.a + sign * stepColor.a);
        sizeNow_ += sign * stepSize;
        if (text) {
            text->color = colorNow_;
            text->fontSize = Mathf::RoundToInt(sizeNow_);
        }
        return;
    }
    if (!firstHalfDone_) {
        firstHalfDone_ = true;
        runUp = false;
        runTime = 0;
        return;
    }
    mesEffect = false;
    // The exact target and saved look replace the running sums, so no rounding remains on screen.
    Show(scoreNew);
    if (text) {
        text->color = oldColor;
        text->fontSize = Mathf::RoundToInt(oldSize);
    }
}

}  // namespace qr
