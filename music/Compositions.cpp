#include "Compositions.h"

#include "audio/MusicRoles.h"

#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

constexpr int Rest = -1;

// A role's second pattern: "_B" after the name, "B" before the file's extension.
std::string VariationName(const std::string& name)
{
    return name + "_B";
}

std::string VariationFile(const std::string& file)
{
    const size_t dot = file.rfind('.');
    return file.substr(0, dot) + "B" + file.substr(dot);
}

// A run of notes `step` beats apart from `start`; Rest leaves a step out.
void Line(PatternScore& s, Voice voice, double start, double step, double length, float velocity,
          const std::vector<int>& pitches, float pan = 0.0f)
{
    double beat = start;
    for (int pitch : pitches) {
        if (pitch != Rest) {
            s.notes.push_back({beat, length, pitch, velocity, voice, pan});
        }
        beat += step;
    }
}

void Chord(PatternScore& s, Voice voice, double beat, double length, float velocity, std::initializer_list<int> pitches)
{
    float pan = -0.3f;
    for (int pitch : pitches) {
        s.notes.push_back({beat, length, pitch, velocity, voice, pan});
        pan += 0.2f;
    }
}

void Hits(PatternScore& s, Voice voice, float velocity, std::initializer_list<double> beats, float pan = 0.0f)
{
    for (double beat : beats) {
        s.notes.push_back({beat, 0.1, 0, velocity, voice, pan});
    }
}

// Four to the floor with the backbeat and offbeat hats: the road's pulse.
void DrivingDrums(PatternScore& s)
{
    Hits(s, Voice::Kick, 1.0f, {0, 1, 2, 3, 3.5});
    Hits(s, Voice::Snare, 0.9f, {1, 3});
    Hits(s, Voice::Hat, 0.5f, {0, 1, 2, 3}, 0.3f);
    Hits(s, Voice::Hat, 0.9f, {0.5, 1.5, 2.5, 3.5}, 0.3f);
}

// 140 beats per minute in sixteenths: the powers' urgency.
void PowerDrums(PatternScore& s)
{
    Hits(s, Voice::Kick, 1.0f, {0, 1, 2, 3});
    Hits(s, Voice::Snare, 0.85f, {1, 3, 3.75});
    for (int i = 0; i < 16; ++i) {
        Hits(s, Voice::Hat, i % 2 ? 0.8f : 0.45f, {i * 0.25}, 0.35f);
    }
}

PatternScore Score(double bpm, int beats)
{
    PatternScore s;
    s.bpm = bpm;
    s.beats = beats;
    return s;
}

// The length of a note from `beat` held to the pattern's end: it sounds into the join, so no
// pattern ends in a rest that every loop and every change would make a gap.
double ToEnd(const PatternScore& s, double beat)
{
    return s.beats - beat;
}

// Menus and credits: slow, soft chords with a bell tune, four bars of 84 bpm.
PatternScore Menu()
{
    PatternScore s = Score(84, 16);
    Chord(s, Voice::Pad, 0, 3.6, 0.9f, {48, 55, 59, 64}); // Cmaj7
    Chord(s, Voice::Pad, 4, 3.6, 0.9f, {45, 52, 55, 60}); // Am7
    Chord(s, Voice::Pad, 8, 3.6, 0.9f, {41, 48, 52, 57}); // Fmaj7
    Chord(s, Voice::Pad, 12, ToEnd(s, 12), 0.9f, {43, 50, 55, 59}); // G
    Line(s, Voice::Pluck, 0, 0.5, 0.4, 0.5f, {60, 64, 67, 71, 67, 64, 60, 64}, 0.4f);
    Line(s, Voice::Pluck, 4, 0.5, 0.4, 0.5f, {57, 60, 64, 67, 64, 60, 57, 60}, 0.4f);
    Line(s, Voice::Pluck, 8, 0.5, 0.4, 0.5f, {53, 57, 60, 64, 60, 57, 53, 57}, 0.4f);
    Line(s, Voice::Pluck, 12, 0.5, 0.4, 0.5f, {55, 59, 62, 67, 62, 59, 55, Rest}, 0.4f);
    Line(s, Voice::Bell, 0, 1, 0.8, 0.7f, {76, Rest, 74, 72, 71, Rest, 72, Rest}, -0.2f);
    Line(s, Voice::Bell, 8, 1, 0.8, 0.7f, {69, Rest, 72, 71, 67, Rest, Rest, Rest}, -0.2f);
    return s;
}

// The menu's second half: the same colours, a tune that climbs and comes home.
PatternScore MenuB()
{
    PatternScore s = Score(84, 16);
    Chord(s, Voice::Pad, 0, 3.6, 0.9f, {45, 52, 55, 60}); // Am7
    Chord(s, Voice::Pad, 4, 3.6, 0.9f, {41, 48, 52, 57}); // Fmaj7
    Chord(s, Voice::Pad, 8, 3.6, 0.9f, {48, 55, 59, 64}); // Cmaj7
    Chord(s, Voice::Pad, 12, ToEnd(s, 12), 0.9f, {43, 50, 53, 59}); // G7
    Line(s, Voice::Pluck, 0, 0.5, 0.4, 0.5f, {57, 64, 60, 67, 60, 64, 57, 64}, 0.4f);
    Line(s, Voice::Pluck, 4, 0.5, 0.4, 0.5f, {53, 60, 57, 64, 57, 60, 53, 60}, 0.4f);
    Line(s, Voice::Pluck, 8, 0.5, 0.4, 0.5f, {48, 55, 52, 59, 52, 55, 48, 55}, 0.4f);
    Line(s, Voice::Pluck, 12, 0.5, 0.4, 0.5f, {50, 55, 53, 59, 53, 55, 50, Rest}, 0.4f);
    Line(s, Voice::Bell, 0, 1, 0.8, 0.7f, {72, 74, 76, Rest, 77, 76, 74, Rest}, -0.2f);
    Line(s, Voice::Bell, 8, 1, 0.8, 0.7f, {76, 74, 72, Rest, 71, Rest, Rest, Rest}, -0.2f);
    return s;
}

// Play: one bar of A minor that drives.
PatternScore Gameplay()
{
    PatternScore s = Score(120, 4);
    DrivingDrums(s);
    Line(s, Voice::Bass, 0, 0.5, 0.35, 1.0f, {45, 45, 57, 45, 45, 57, 45, 55});
    Line(s, Voice::Lead, 0, 0.5, 0.4, 0.8f, {76, Rest, 74, 76, Rest, 72, 74, 71}, -0.15f);
    return s;
}

// Play, second bar: F to G, the lead answers.
PatternScore GameplayB()
{
    PatternScore s = Score(120, 4);
    DrivingDrums(s);
    Line(s, Voice::Bass, 0, 0.5, 0.35, 1.0f, {41, 41, 53, 41, 43, 43, 55, 43});
    Line(s, Voice::Lead, 0, 0.5, 0.4, 0.8f, {72, Rest, 69, 72, 74, Rest, 71, 67}, -0.15f);
    return s;
}

// Water stages: the play harmony under flowing sixteenth plucks, lighter drums.
PatternScore Water()
{
    PatternScore s = Score(120, 4);
    Hits(s, Voice::Kick, 0.9f, {0, 2, 2.75});
    Hits(s, Voice::Snare, 0.6f, {1, 3});
    Hits(s, Voice::Hat, 0.6f, {0.5, 1.5, 2.5, 3.5}, 0.3f);
    Line(s, Voice::Bass, 0, 1, 0.9, 0.9f, {45, 45, 52, 55});
    Chord(s, Voice::Pad, 0, ToEnd(s, 0), 0.6f, {57, 60, 64});
    Line(s, Voice::Pluck, 0, 0.25, 0.22, 0.6f, {69, 72, 76, 81, 76, 72, 69, 72, 76, 79, 76, 72, 69, 72, 76, 72}, 0.35f);
    return s;
}

PatternScore WaterB()
{
    PatternScore s = Score(120, 4);
    Hits(s, Voice::Kick, 0.9f, {0, 2, 2.75});
    Hits(s, Voice::Snare, 0.6f, {1, 3});
    Hits(s, Voice::Hat, 0.6f, {0.5, 1.5, 2.5, 3.5}, 0.3f);
    Line(s, Voice::Bass, 0, 1, 0.9, 0.9f, {41, 41, 43, 43});
    Chord(s, Voice::Pad, 0, 1.8, 0.6f, {57, 60, 65});
    Chord(s, Voice::Pad, 2, ToEnd(s, 2), 0.6f, {55, 59, 62});
    Line(s, Voice::Pluck, 0, 0.25, 0.22, 0.6f, {65, 69, 72, 77, 72, 69, 65, 69, 67, 71, 74, 79, 74, 71, 67, 71}, 0.35f);
    return s;
}

// Game over: a falling line that settles on A minor over a soft low pad, then rests while the
// pad and the bass hold on into the next turn; a bell answers the line two octaves up, so it
// carries on small speakers.
PatternScore GameOver()
{
    PatternScore s = Score(60, 6);
    Line(s, Voice::Lead, 0, 0.75, 0.65, 0.8f, {76, 74, 72, 71});
    s.notes.push_back({3.0, 1.6, 69, 0.8f, Voice::Lead, 0.0f});
    Line(s, Voice::Bell, 0.375, 0.75, 0.5, 0.7f, {88, 86, 84, 83}, 0.3f);
    s.notes.push_back({3.375, 1.2, 81, 0.7f, Voice::Bell, 0.3f});
    Chord(s, Voice::Pad, 0, 2.7, 0.5f, {45, 52, 57, 60});
    Chord(s, Voice::Pad, 3, ToEnd(s, 3), 0.5f, {41, 48, 53, 57});
    s.notes.push_back({0.0, 2.6, 45, 0.4f, Voice::Bass, 0.0f});
    s.notes.push_back({3.0, ToEnd(s, 3), 41, 0.4f, Voice::Bass, 0.0f});
    return s;
}

// The invincibility figure: bells climbing in sixteenths over the power drums, on the root given.
PatternScore InvincibilityBar(int transpose)
{
    const auto up = [transpose](std::initializer_list<int> pitches) {
        std::vector<int> moved(pitches);
        for (int& pitch : moved) {
            pitch += transpose;
        }
        return moved;
    };
    PatternScore s = Score(140, 4);
    PowerDrums(s);
    Line(s, Voice::Bass, 0, 0.5, 0.3, 1.0f, up({36, 48, 36, 48, 36, 48, 43, 48}));
    Line(s, Voice::Bell, 0, 0.25, 0.2, 0.65f, up({72, 76, 79, 84, 76, 79, 84, 88, 79, 84, 88, 91, 84, 88, 91, 96}),
         0.25f);
    Line(s, Voice::Lead, 0, 1, 0.8, 0.6f, up({79, 84, 88, 91}), -0.2f);
    return s;
}

// Invincibility: bright C major.
PatternScore Invincibility()
{
    return InvincibilityBar(0);
}

// Invincibility, second bar: up a tone to D, still climbing.
PatternScore InvincibilityB()
{
    return InvincibilityBar(2);
}

// Dual weapon: G with syncopated lead stabs and a pumping octave bass.
PatternScore DualWeapon()
{
    PatternScore s = Score(140, 4);
    PowerDrums(s);
    Line(s, Voice::Bass, 0, 0.25, 0.18, 0.9f, {43, 55, 43, 55, 43, 55, 43, 55, 43, 55, 43, 55, 41, 53, 41, 53});
    Line(s, Voice::Lead, 0, 0.25, 0.18, 0.8f, {79, Rest, Rest, 79, Rest, Rest, 83, Rest, 86, Rest, 83, Rest, 79, Rest, 77, Rest},
         -0.2f);
    return s;
}

// Dual weapon, second bar: down to F and back up to G.
PatternScore DualWeaponB()
{
    PatternScore s = Score(140, 4);
    PowerDrums(s);
    Line(s, Voice::Bass, 0, 0.25, 0.18, 0.9f, {41, 53, 41, 53, 41, 53, 41, 53, 43, 55, 43, 55, 43, 55, 43, 55});
    Line(s, Voice::Lead, 0, 0.25, 0.18, 0.8f, {77, Rest, Rest, 77, Rest, Rest, 81, Rest, 84, Rest, 86, Rest, 83, Rest, 79, Rest},
         -0.2f);
    return s;
}

// What each role plays: its pattern and, when it has one, a second pattern it alternates with.
struct RoleMusic {
    MusicRoleIndex role;
    PatternScore (*compose)();
    PatternScore (*variation)(); // null: the pattern loops into itself
};

const RoleMusic Compositions[] = {
    {MenuRole, Menu, MenuB},
    {GameplayRole, Gameplay, GameplayB},
    {WaterRole, Water, WaterB},
    {GameOverRole, GameOver, nullptr},
    {InvincibilityRole, Invincibility, InvincibilityB},
    {DualWeaponRole, DualWeapon, DualWeaponB},
};
static_assert(std::size(Compositions) == MusicRoleCount);

} // namespace

std::vector<PatternEntry> ComposedPatterns()
{
    std::vector<PatternEntry> entries;
    for (const RoleMusic& music : Compositions) {
        const MusicRole& role = MusicRoles[music.role];
        entries.push_back({role.pattern, role.fileName, music.variation ? VariationName(role.pattern) : role.pattern,
                           music.compose});
    }
    for (const RoleMusic& music : Compositions) {
        if (music.variation) {
            const MusicRole& role = MusicRoles[music.role];
            entries.push_back(
                {VariationName(role.pattern), VariationFile(role.fileName), role.pattern, music.variation});
        }
    }
    return entries;
}
