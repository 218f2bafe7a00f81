/*
 * Runs one shine coroutine after another on the sprite's material. StartCycle sets isShining and
 * launches Shine, which clears the flag after its last wait; Update then starts the next cycle.
 */
#include "world/props/ShiningItem.h"

#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"

using Platform::Ref;

void ShiningItem::Start() {
    sr = GetComponent<Platform::SpriteRenderer>();
    // Marked running at once, so the first frame's update does not start a second cycle beside it.
    StartCycle();
}

void ShiningItem::Update() {
    if (!isShining)
        StartCycle();
}

void ShiningItem::StartCycle() {
    if (!sr)
        return;
    isShining = true;
    StartCoroutine(Shine(Ref<ShiningItem>(this)));
}

Platform::Routine ShiningItem::Shine(Ref<ShiningItem> self) {
    // Looked up again after each wait, because the component or its renderer may be gone by the
    // time the coroutine resumes.
    auto material = [&self]() -> Platform::Material* {
        Platform::SpriteRenderer* renderer = self ? self->sr.Get() : nullptr;
        return renderer ? &renderer->material() : nullptr;
    };
    if (auto* m = material())
        m->SetFloat("_Width", self->width);
    const float length = self->shiningTime;
    float t = 0.0f;
    while (t <= length) {
        // Added before the write, so the last pass reaches the end: length 1 at 0.4 a frame writes
        // 0.4, 0.8, then 1.2 clamped to 1.
        t += Platform::Time::deltaTime();
        auto* m = material();
        if (!m)
            co_return;
        m->SetFloat("_TimeController", length > 0.0f ? Platform::Mathf::Clamp01(t / length) : 1.0f);
        co_await Platform::NextFrame{};
    }
    co_await Platform::WaitForSeconds(1.0);
    if (auto* m = material())
        m->SetFloat("_Width", 0.0f);
    co_await Platform::WaitForSeconds(1.0);
    if (self)
        self->isShining = false;
}
