/*
 * Start fills the health and damage drains it; at 0 the virtual Die runs, so subclasses choose
 * their death.
 */
#include "game/level/Cuttable.h"

#include "engine/content/Fields.h"

void Cuttable::Start() { currentHealth = maxHealth; }

void Cuttable::TakeDamage(float damage)
{
    currentHealth -= damage;
    if (currentHealth <= 0.f) Die();
}

void Cuttable::Die() { OnCuttableDeath.Invoke(this); }

void Cuttable::Reflect(engine::Fields& f) { f("maxHealth", maxHealth); }
