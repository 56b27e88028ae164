/*
 * Counts the presses of a refuse button since the last Reset and turns them into a hint or the end
 * of the game.
 */
#include "game/publishing/consent/SecondRefusal.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/publishing/entry/QuitGame.h"

namespace QZR {

void SecondRefusal::Refuse()
{
    // Counted before the test: press 1 shows the hint, press 2 and later ones quit.
    if (++refusals >= 2) {
        engine::Debug::Log("The privacy agreement was refused twice: the game ends");
        QuitGame::Quit();
        return;
    }
    engine::Debug::Log("The privacy agreement was refused: asking once more");
    if (engine::Text* label = hint.Get()) {
        label->text = HINT;
        label->gameObject()->SetActive(true);
    }
}

void SecondRefusal::Reset()
{
    refusals = 0;
    if (engine::Text* label = hint.Get()) label->gameObject()->SetActive(false);
}

} // namespace QZR
