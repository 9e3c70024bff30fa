/*
 * Keeps the table of cat puzzles and derives from each row's family the children that a puzzle of
 * that family reaches. A row carries only what differs within its family, such as the resting
 * frame of a piece or the way the cat is caught, and binds() turns that into names, frames and
 * events. of() picks out the rows of one family.
 */
#include "game/levels/CatPuzzle.h"

namespace lurkpaw {

namespace {
using Family = CatPuzzleDef::Family;
using Cat = CatPuzzleDef::Cat;
}  // namespace

std::vector<Bind> CatPuzzleDef::binds() const {
    switch (family) {
        case Family::Piece:  // both are bound on frame 1, for the whole timeline
            // For CatPuzzle01 this asks for the same instance from frame 1 through 29, so a
            // handler attached once holds while the piece moves.
            return {{.path = "puzzlePiece", .to = lastFrame},
                    {.path = "catBtn", .to = lastFrame, .cat = true}};
        case Family::Rope:
            return {{.path = "movie2", .frame = 2, .hears = {"catClicked"}}};
        case Family::TwoAnswers: {
            // These two give no frame and so are expected on frame 1; the clips for the wrong and
            // the right answer follow on frames 2 and 3.
            std::vector<Bind> out = {{.path = "falseBtn"},
                                     {.path = "trueBtn"},
                                     {.path = "movFrame2", .frame = 2, .hears = {"reset"}}};
            // CatPuzzle04 waits for movFrame3 itself to say "catClicked"; the other rows of this
            // family take a tap on the catBtn inside it.
            if (cat == Cat::Clip)
                out.push_back({.path = "movFrame3", .frame = 3, .hears = {"catClicked"}});
            else
                out.push_back({.path = "movFrame3.catBtn", .frame = 3, .cat = true});
            return out;
        }
        // Frames of the nested entries count on the timeline of the clip around them: boxFrame2 is
        // on frame 2 of movFrame1, while movFrame1 itself is on the scene's frame 1.
        case Family::Order:
            // The ball stays live while the cart rolls.
            return {{.path = "movFrame2", .inside = {{.path = "ballBtn", .to = -1}}},
                    {.path = "movFrame1",
                     .inside = {{.path = "boxBtn"},
                                {.path = "boxFrame2", .frame = 2, .hears = {"reset"}},
                                {.path = "boxFrame3.catBtn", .frame = 3, .cat = true}}}};
    }
    return {};
}

const std::vector<CatPuzzleDef>& CatPuzzle::table() {
    static const std::vector<CatPuzzleDef> defs = {
        {.id = "CatPuzzle01", .family = Family::Piece, .lastFrame = 29},
        {.id = "CatPuzzle02", .family = Family::Piece, .lastFrame = 16},
        {.id = "CatPuzzle03", .family = Family::Rope},
        {.id = "CatPuzzle04", .family = Family::TwoAnswers, .cat = Cat::Clip},
        {.id = "CatPuzzle05", .family = Family::TwoAnswers},
        {.id = "CatPuzzle06", .family = Family::Order},
        {.id = "CatPuzzle07", .family = Family::TwoAnswers},
        {.id = "CatPuzzle08", .family = Family::TwoAnswers},
        {.id = "CatPuzzle09", .family = Family::TwoAnswers},
        {.id = "CatPuzzle10", .family = Family::TwoAnswers, .after = AfterCat::EndOfGame},
        {.id = "CatPuzzle11", .family = Family::TwoAnswers},
    };
    return defs;
}

// Returns copies in table order, so Family::Piece gives CatPuzzle01 and CatPuzzle02. A CatPuzzle
// keeps a reference to its row, so a scene built from one of these copies needs the returned
// vector to stay alive.
std::vector<CatPuzzleDef> CatPuzzle::of(CatPuzzleDef::Family family) {
    std::vector<CatPuzzleDef> out;
    for (auto& d : table())
        if (d.family == family) out.push_back(d);
    return out;
}

}  // namespace lurkpaw
