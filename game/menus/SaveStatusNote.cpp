#include "game/menus/SaveStatusNote.h"

#include "engine/content/Fields.h"
#include "engine/prefs/PlayerPrefs.h"

void SaveStatusNote::Reflect(engine::Fields& f) { f("noteText", noteText); }

void SaveStatusNote::Start()
{
    shown = !engine::PlayerPrefs::SaveProblem().empty();
    if (noteText) noteText->text = shown ? NOTE : "";
}

// A save can start failing (or work again) while the menu is open.
void SaveStatusNote::Update()
{
    bool problem = !engine::PlayerPrefs::SaveProblem().empty();
    if (problem == shown) return;
    shown = problem;
    if (noteText) noteText->text = shown ? NOTE : "";
}
