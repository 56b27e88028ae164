/*
 * Forwards damage to the owner and mirrors its health, so both agree after a hit.
 */
#include "game/level/CuttablePart.h"

#include "engine/content/Fields.h"

void CuttablePart::Start()
{
    Cuttable::Start();
    // An owner not yet started may still hold 0 health; the part then keeps its own maxHealth.
    if (Cuttable* o = owner.Get(); o && o->currentHealth > 0.f) currentHealth = o->currentHealth;
}

void CuttablePart::TakeDamage(float damage)
{
    Cuttable* o = owner.Get();
    // Without its owner the part is a plain target.
    if (!o) {
        Cuttable::TakeDamage(damage);
        return;
    }
    o->TakeDamage(damage);
    currentHealth = o->currentHealth;
}

void CuttablePart::Reflect(engine::Fields& f)
{
    Cuttable::Reflect(f);
    f("owner", owner);
}
