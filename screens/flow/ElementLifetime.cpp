/*
 * Hands out weak tokens tied to a component on the object, so repeated calls for one object share
 * a single lifetime.
 */
#include "screens/flow/ElementLifetime.h"

#include "platform/core/GameObject.h"

ElementLifetime::Token ElementLifetime::Of(engine::GameObject& object) {
    ElementLifetime* lifetime = object.getComponent<ElementLifetime>();
    if (!lifetime) lifetime = object.addComponent<ElementLifetime>();
    return lifetime->token_;
}

bool ElementLifetime::IsAlive(const Token& token, const engine::GameObject& object) {
    // The token is tested first: once it has expired, the object reference may point to freed
    // memory.
    return !token.expired() && !object.isDestroyed();
}
