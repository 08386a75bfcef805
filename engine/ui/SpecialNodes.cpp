#include "engine/ui/SpecialNodes.h"

#include <atomic>
#include <cmath>

namespace eng {

// ---- ProgressTimer -----------------------------------------------------------------------------------------

std::shared_ptr<ProgressTimer> ProgressTimer::create(SpritePtr sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->setSprite(std::move(sprite));
    return p;
}

void ProgressTimer::setSprite(SpritePtr sprite) {
    markChanged();
    sprite_ = std::move(sprite);
    if (sprite_) setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setPercentage(float percent) {
    markChanged();
    if (std::isnan(percent)) return;
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

NodePtr ProgressTimer::createClone() const {
    auto p = std::make_shared<ProgressTimer>();
    copyNodeProperties(*p);
    if (sprite_) p->sprite_ = std::static_pointer_cast<Sprite>(sprite_->clone());
    p->type_ = type_;
    p->reverse_ = reverse_;
    p->midpoint_ = midpoint_;
    p->changeRate_ = changeRate_;
    p->percent_ = percent_;
    return p;
}

// ---- ClippingNode ------------------------------------------------------------------------------------------

std::shared_ptr<ClippingNode> ClippingNode::create(NodePtr stencil) {
    auto c = std::make_shared<ClippingNode>();
    c->setStencil(std::move(stencil));
    return c;
}

void ClippingNode::setStencil(NodePtr stencil) {
    markChanged();
    if (stencil_ && isRunning()) {
        stencil_->exitTransitionDidStartTree();
        stencil_->exitTree();
    }
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) {
        stencil_->enterTree(getDirector());
        stencil_->enterTransitionDidFinishTree();
    }
}

void ClippingNode::onEnter() {
    // A stencil may animate (a growing mask), so it runs while the clipping node does.
    if (stencil_) {
        stencil_->enterTree(getDirector());
        stencil_->enterTransitionDidFinishTree();
    }
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->exitTransitionDidStartTree();
        stencil_->exitTree();
    }
}

NodePtr ClippingNode::createClone() const {
    auto c = std::make_shared<ClippingNode>();
    copyNodeProperties(*c);
    if (stencil_) c->stencil_ = stencil_->clone();
    c->inverted_ = inverted_;
    c->alpha_ = alpha_;
    return c;
}

// ---- RenderTexture -----------------------------------------------------------------------------------------

namespace {
std::string nextRenderTextureKey() {
    // Keys only need to differ from one another inside the process.
    static std::atomic<uint64_t> n{0};
    return "rendertexture:" + std::to_string(++n);
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, UiContextPtr ctx) {
    auto rt = std::make_shared<RenderTexture>();
    rt->pixelSize_ = Size(static_cast<float>(std::max(0, width)), static_cast<float>(std::max(0, height)));
    rt->setContentSize(rt->pixelSize_);
    std::string key = nextRenderTextureKey();
    const UiContext& c = ctx ? *ctx : defaultUiContext();
    if (c.textures) rt->texture_ = c.textures->addTexture(key, rt->pixelSize_);
    else
        rt->texture_ = std::make_shared<Texture>(
            Texture{.name = key, .pixelSize = rt->pixelSize_, .fromFile = false, .sampling = {}});
    if (c.render) {
        c.render->addRenderTarget(rt);
        rt->host_ = c.render;
    }
    rt->sprite_ = Sprite::createWithTexture(rt->texture_, std::move(ctx));
    rt->sprite_->setFlippedY(true);
    return rt;
}

RenderTexture::~RenderTexture() {
    if (auto host = host_.lock()) host->removeRenderTarget(this);
}

void RenderTexture::begin() {
    passes_.push_back({});
    drawing_ = true;
}

void RenderTexture::beginWithClear(Color4B c) {
    begin();
    passes_.back().cleared = true;
    passes_.back().clearColor = c;
}

void RenderTexture::visit(Node& node) {
    if (!drawing_) begin();
    passes_.back().captures.push_back(Capture{.node = node.weak_from_this(), .name = node.getName(),
                                              .kind = std::string(node.kind()), .position = node.getPosition(),
                                              .scaleX = node.getScaleX(), .scaleY = node.getScaleY()});
}

void RenderTexture::end() { drawing_ = false; }

void RenderTexture::clear(Color4B c) {
    passes_.push_back(Pass{.cleared = true, .clearColor = c, .captures = {}});
}

NodePtr RenderTexture::createClone() const {
    auto rt = std::make_shared<RenderTexture>();
    copyNodeProperties(*rt);
    rt->pixelSize_ = pixelSize_;
    rt->texture_ = texture_;
    rt->sprite_ = sprite_ ? std::static_pointer_cast<Sprite>(sprite_->clone()) : nullptr;
    return rt;
}

// ---- ParticleSystem ----------------------------------------------------------------------------------------

std::shared_ptr<ParticleSystem> ParticleSystem::create(std::string file) {
    auto p = std::make_shared<ParticleSystem>();
    p->file_ = std::move(file);
    return p;
}

void ParticleSystem::onEnter() {
    if (active_) start();
}

void ParticleSystem::start() {
    active_ = true;
    if (timer_) unschedule(timer_);
    timer_ = 0;
    if (duration_ < 0 || !isRunning()) return;
    timer_ = scheduleOnce([this](float) {
        timer_ = 0;
        active_ = false;
        if (autoRemove_) removeFromParent();
    }, duration_);
}

void ParticleSystem::resetSystem() { start(); }

void ParticleSystem::stopSystem() {
    active_ = false;
    if (timer_) unschedule(timer_);
    timer_ = 0;
}

NodePtr ParticleSystem::createClone() const {
    auto p = std::make_shared<ParticleSystem>();
    copyNodeProperties(*p);
    p->file_ = file_;
    p->duration_ = duration_;
    p->autoRemove_ = autoRemove_;
    return p;
}

}  // namespace eng
