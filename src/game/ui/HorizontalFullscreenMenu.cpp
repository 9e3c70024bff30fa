/*
 * Builds its item list in init, shows one item, then swaps items through three Sprite holders. An
 * arrow's CustomClick reaches onNext or onPrev, which stop listening to both arrows, step
 * _currentItem, refill the next free holder and start two tweens; the entering one restores the
 * arrow listeners when it ends. An item's MenuClick goes to onItemClick, which repeats it from the
 * menu unless the current item is locked.
 */
#include "game/ui/HorizontalFullscreenMenu.h"

#include "game/ui/CustomButton.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
constexpr double kSlideMs = 500;
}

HorizontalFullscreenMenu::HorizontalFullscreenMenu() : Scene("HorizontalFullscreenMenu") {
    for (auto& h : m_holders) h = runtime::make<runtime::Sprite>();
}

const HorizontalFullscreenMenu::Item* HorizontalFullscreenMenu::currentItem() const {
    // Covers an empty list too, where _currentItem is 0 but there is no item to point at.
    if (_currentItem < 0 || _currentItem >= static_cast<int>(m_items.size())) return nullptr;
    return &m_items[_currentItem];
}

void HorizontalFullscreenMenu::init() {
    m_debug.show("Horizontal Fullscreen Menu Initialized");
    m_left = child<CustomButton>("leftButton");
    m_right = child<CustomButton>("rightButton");
    listenArrows(true);
    m_debug.show("adding items");
    // The public arrays are copied into m_items here, so later changes to them do not reach the
    // menu. Items past the end of MENU_LOCK_ARR count as unlocked.
    for (size_t i = 0; i < MENU_ITEMS_ARR.size(); ++i)
        m_items.push_back(
            {static_cast<int>(i), MENU_ITEMS_ARR[i], i < MENU_LOCK_ARR.size() && MENU_LOCK_ARR[i] == 1});
    m_debug.show(std::to_string(m_items.size()) + " items added.");
    firstLoad();
}

// Switches the menu's own CustomClick listeners, which is separate from setEnableButton: an arrow
// can look enabled during a slide and still do nothing here.
void HorizontalFullscreenMenu::listenArrows(bool on) {
    for (auto* b : {m_right, m_left}) {
        if (!b) continue;
        auto handler = b == m_right ? &HorizontalFullscreenMenu::onNext : &HorizontalFullscreenMenu::onPrev;
        if (on)
            b->addEventListener(CustomButton::CUSTOM_CLICK, this, handler);
        else
            b->removeEventListener(CustomButton::CUSTOM_CLICK, this, handler);
    }
}

std::shared_ptr<runtime::DisplayObject> HorizontalFullscreenMenu::makeItem(int index) {
    auto clip = m_items[index].linkage.create();
    // The item sends its own class's event, so this constant and MenuItem::MENU_CLICK must keep
    // the same text.
    clip->addEventListener(MENU_CLICK, this, &HorizontalFullscreenMenu::onItemClick);
    if (auto* mc = dynamic_cast<runtime::MovieClip*>(clip.get()))
        mc->gotoAndStop(m_items[index].lock ? 1 : 2);
    return clip;
}

void HorizontalFullscreenMenu::firstLoad() {
    if (m_items.empty()) {
        m_debug.show("no items to show");
        updateButtons();
        return;
    }
    int start = 0;
    // Opens on the item just before the first locked one: locks 0, 0, 1 give start 1. With nothing
    // locked it stays at item 0.
    for (auto& it : m_items)
        if (it.lock) {
            start = it.itemCount - 1;
            break;
        }
    // A list that starts locked still opens on its first item, locked.
    if (start < 0) start = 0;
    auto clip = makeItem(start);
    m_holders[0]->addChild(clip);
    m_holders[0]->name = "screen_1";
    addChild(m_holders[0]);
    // Centres the item on an 800 by 480 stage; a clip 300 wide rests at x = 250. The result is
    // stored, so later items rest at the same point whatever their size.
    if (MENU_ITEM_REST_X == 0 && MENU_ITEM_REST_Y == 0) {
        MENU_ITEM_REST_X = static_cast<int>((800 - clip->width()) * 0.5);
        MENU_ITEM_REST_Y = static_cast<int>((480 - clip->height()) * 0.5);
    }
    m_holders[0]->x = MENU_ITEM_REST_X;
    m_holders[0]->y = MENU_ITEM_REST_Y;
    _currentItem = start;
    _currentHolder = 0;
    _nextAvailableHolder = 1;
    updateButtons();
}

void HorizontalFullscreenMenu::updateButtons() {
    // With an empty list both arrows end up disabled: the left by the second test, the right
    // because 1 < 0 is false.
    if (m_left) m_left->setEnableButton(_currentItem != 0 && !m_items.empty());
    if (m_right) m_right->setEnableButton(_currentItem + 1 < static_cast<int>(m_items.size()));
}

// Puts a new clip of _currentItem into holder h, so callers must step _currentItem first. The
// holder is replaced by a fresh Sprite, so pointers from holder(h) do not outlast a refill.
void HorizontalFullscreenMenu::refill(int h) {
    auto& old = m_holders[h];
    if (old->numChildren()) {
        old->getChildAt(0)->removeEventListener(MENU_CLICK, this, &HorizontalFullscreenMenu::onItemClick);
        old->removeChildAt(0);
    }
    old = runtime::make<runtime::Sprite>();
    old->addChild(makeItem(_currentItem));
    std::string name = "screen_" + std::to_string(h + 1);
    if (!getChildByName(name)) {
        old->name = name;
        addChild(old);
    }
    // Cycles 0, 1, 2, 0, so the next refill takes neither the holder now entering nor the one
    // leaving.
    _nextAvailableHolder = (h + 1) % 3;
}

void HorizontalFullscreenMenu::slide(runtime::Sprite* holder, int x, int y, bool entering) {
    auto* h = holder;
    runtime::TweenVars v{
        {{runtime::TweenProp::X, static_cast<double>(x)}, {runtime::TweenProp::Y, static_cast<double>(y)}},
        0,
        runtime::Ease::QuadOut,
        nullptr};
    // Arrow listeners come back only when the new item has arrived, which keeps a second tap from
    // starting an overlapping slide.
    if (entering)
        v.onComplete = [this] { listenArrows(true); };
    else
        v.onComplete = [this, h] {
            // Takes the holder off the display only; m_holders still owns it until its next
            // refill.
            if (h->parent() == this) removeChild(h);
        };
    tween(h, kSlideMs, std::move(v));
}

void HorizontalFullscreenMenu::onNext(runtime::Event&) {
    m_debug.show("\n\nnext button click");
    listenArrows(false);
    if (_currentItem + 1 < static_cast<int>(m_items.size())) {
        // The order matters: the old holder is remembered before _currentHolder moves on. On the
        // first step _prevHolder is 0, _currentHolder 1, and refill then sets _nextAvailableHolder
        // to 2.
        _prevHolder = _currentHolder;
        _currentHolder = _nextAvailableHolder;
        _currentItem++;
        refill(_currentHolder);
        auto* in = m_holders[_currentHolder].get();
        if (MENU_ITEM_ENTRY_X == 0 && MENU_ITEM_ENTRY_Y == 0) {
            MENU_ITEM_ENTRY_X = 820;
            // Measured after refill, so the height includes the new item: 200 high gives y = 140.
            MENU_ITEM_ENTRY_Y = static_cast<int>((480 - in->height()) * 0.5);
        }
        in->x = MENU_ITEM_ENTRY_X;
        in->y = MENU_ITEM_ENTRY_Y;
        slide(in, MENU_ITEM_REST_X, MENU_ITEM_REST_Y, true);
        if (MENU_ITEM_EXIT_X == 0 && MENU_ITEM_EXIT_Y == 0) {
            MENU_ITEM_EXIT_X = -600;
            MENU_ITEM_EXIT_Y = MENU_ITEM_REST_Y;
        }
        slide(m_holders[_prevHolder].get(), MENU_ITEM_EXIT_X, MENU_ITEM_EXIT_Y, false);
        updateButtons();
    }
    m_debug.show("current item: " + std::to_string(_currentItem));
}

void HorizontalFullscreenMenu::onPrev(runtime::Event&) {
    m_debug.show("\n\nprev button click");
    listenArrows(false);
    if (_currentItem > 0) {
        _prevHolder = _currentHolder;
        _currentHolder = _nextAvailableHolder;
        _currentItem--;
        refill(_currentHolder);
        auto* in = m_holders[_currentHolder].get();
        // Going back mirrors onNext: the new item comes in from the exit position and the old one
        // leaves towards the entry position. Whichever direction is used first sets the shared
        // defaults.
        if (MENU_ITEM_EXIT_X == 0 && MENU_ITEM_EXIT_Y == 0) {
            MENU_ITEM_EXIT_X = -600;
            MENU_ITEM_EXIT_Y = MENU_ITEM_REST_Y;
        }
        in->x = MENU_ITEM_EXIT_X;
        in->y = MENU_ITEM_EXIT_Y;
        slide(in, MENU_ITEM_REST_X, MENU_ITEM_REST_Y, true);
        auto* out = m_holders[_prevHolder].get();
        if (MENU_ITEM_ENTRY_X == 0 && MENU_ITEM_ENTRY_Y == 0) {
            MENU_ITEM_ENTRY_X = 820;
            MENU_ITEM_ENTRY_Y = static_cast<int>((480 - out->height()) * 0.5);
        }
        slide(out, MENU_ITEM_ENTRY_X, MENU_ITEM_ENTRY_Y, false);
        updateButtons();
    } else {
        // No slide starts at the first item, so no tween would restore the listeners.
        listenArrows(true);
    }
    m_debug.show("current item: " + std::to_string(_currentItem));
}

// During a slide the item on its way out can still be tapped; the choice is always the item
// coming in, and a locked one is never chosen.
void HorizontalFullscreenMenu::onItemClick(runtime::Event&) {
    const Item* item = currentItem();
    if (!item || item->lock) {
        m_debug.show("Menu Click ignored: item " + std::to_string(_currentItem) + " is locked");
        return;
    }
    m_debug.show("Menu Click: " + std::to_string(_currentItem));
    // Listeners on the menu learn which item was chosen from currentItem().
    dispatchEvent(MENU_CLICK);
}

}  // namespace lurkpaw
