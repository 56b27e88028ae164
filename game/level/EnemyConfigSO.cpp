/*
 * Brings the numbers of a loaded enemy config back into their bounds. Each bad value is reported
 * under its field name before it is overwritten, so the report still shows what was authored.
 */
#include "game/level/EnemyConfigSO.h"

#include <cstdio>
#include <string>

namespace {
std::string Shown(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}
} // namespace

void EnemyConfigSO::OnLoaded()
{
    // Negated so that NaN, which fails every comparison, is caught as well.
    if (!(maxHealth > 0.f)) {
        ReportField("maxHealth", "a health of " + std::to_string(maxHealth) + " is not above 0; using " +
                                     std::to_string(int(DEFAULT_HEALTH)));
        maxHealth = DEFAULT_HEALTH;
    }
    if (!(moveSpeed >= 0.f && moveSpeed <= MAX_MOVE_SPEED)) {
        // Only a speed above the maximum takes the upper bound: 80 becomes 50, while -3 or NaN
        // becomes 0.
        float sound = moveSpeed > MAX_MOVE_SPEED ? MAX_MOVE_SPEED : 0.f;
        ReportField("moveSpeed", "a speed of " + Shown(moveSpeed) + " is not 0.." + Shown(MAX_MOVE_SPEED) + "; using " + Shown(sound));
        moveSpeed = sound;
    }
    // Only a ranged enemy attacks by the cooldown.
    if (type == EnemyType::Ranged && !(attackCooldown >= MIN_ATTACK_COOLDOWN && attackCooldown <= MAX_ATTACK_COOLDOWN)) {
        float sound = attackCooldown > MAX_ATTACK_COOLDOWN ? MAX_ATTACK_COOLDOWN : MIN_ATTACK_COOLDOWN;
        ReportField("attackCooldown", "a cooldown of " + Shown(attackCooldown) + " s is not " + Shown(MIN_ATTACK_COOLDOWN) + ".." +
                                          Shown(MAX_ATTACK_COOLDOWN) + " s; using " + Shown(sound) + " s");
        attackCooldown = sound;
    }
}
