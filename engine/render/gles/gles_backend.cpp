/*
 * Draws render passes with OpenGL ES 3. GL objects are made from meshes, textures and render
 * textures on first use and cached by id; meshes and textures are uploaded again when their
 * version changes. A frame runs from BeginFrame through its passes to EndFrame, and each pass
 * uploads its instances between BeginPass and the batches that read them. Init builds the programs
 * on first need, and after a failure the drawing calls do nothing. Drawing also depends on pass_,
 * which BeginPass sets and EndPass clears. With overdraw counting on, screen passes go to a
 * separate framebuffer that EndFrame averages.
 */
#include "engine/render/gles/gles_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/io/log.h"
#include "engine/render/gles/gles_shaders.h"

namespace qr {

namespace {

// A variant's source: the version line, its defines, the body.
GLuint Compile(GLenum type, const char* defines, const char* body) {
    GLuint shader = glCreateShader(type);
    // GL joins the three strings into one source. The version line has to stay first, because GLSL
    // ES accepts nothing before it.
    const char* parts[3] = {gles::kVersion, defines, body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error("render: shader does not compile: ", log);
        glDeleteShader(shader);
        // GL never gives a shader the name 0, so 0 can stand for failure here and in Link.
        return 0;
    }
    return shader;
}

// Both stages get the same defines, so the outputs of the vertex shader and the inputs of the
// fragment shader agree within a variant. Returns 0 on failure, after the cause has been logged.
GLuint Link(const char* vertex, const char* fragment, const char* defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment);
    if (!vs || !fs) {
        // One stage may have compiled although the other failed; it is released here, since no
        // program will own it.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away together with the program, so
    // nothing has to keep these two names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Error("render: program does not link: ", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void SetColor3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// Rows from bottom-first (GL) to top-first (Image), or back: the same swap.
void FlipRows(std::uint8_t* pixels, int width, int height, std::vector<std::uint8_t>& scratch) {
    // Four bytes per pixel, with no padding between rows.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    scratch.resize(row);
    // Each turn swaps a row with its mirror, so half the height is enough. With height 5, rows 0
    // and 4 and rows 1 and 3 change places and row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
}

}  // namespace

// The mesh program's variants, by what a material does: bit 0 textured, bit 1 lit; the last one counts.
constexpr int kTextured = 1, kLit = 2, kCountVariant = 4, kMeshVariants = 5;
// The index is the sum of the bits, so the order of the entries matters: a textured and lit
// material uses 1 + 2 = 3, the entry with both defines. The counting variant sits after all the
// combinations.
constexpr const char* kVariantDefines[kMeshVariants] = {"", "#define TEXTURED 1\n", "#define LIT 1\n",
                                                        "#define TEXTURED 1\n#define LIT 1\n",
                                                        "#define COUNT 1\n"};

// One linked variant and its uniform locations. A location stays -1 when the variant does not use
// that uniform, and GL silently ignores writes to -1, so the same code can set the uniforms of
// every variant.
struct GlesBackend::MeshProgram {
    GLuint program = 0;
    GLint viewProjection = -1, cameraPosition = -1, bend = -1, bendOn = -1, fog = -1;
    GLint color = -1, toLight = -1, lightColor = -1, ambient = -1, fogColor = -1, texture = -1;
    std::uint64_t passUniformsOf = 0;  // the pass whose uniforms it holds
};

struct GlesBackend::Programs {
    MeshProgram mesh[kMeshVariants];
    GLuint sky = 0, skyCount = 0;
    GLint skyRight = -1, skyUp = -1, skyForward = -1, skyTan = -1, skyTop = -1, skyHorizon = -1,
          skyBottom = -1, skySun = -1, skySunDirection = -1, skyRotation = -1, skyClouds = -1;
    int current = -1;  // the mesh variant in use, -1 after anything else
    std::uint64_t pass = 0;
};

// Makes no GL call, so a backend can be created before there is a context; the GL work starts with
// the first Init.
GlesBackend::GlesBackend() : programs_(std::make_unique<Programs>()) {}

GlesBackend::~GlesBackend() {
    // The context must still be current (the window driver swaps backends before it closes).
    if (!initTried_) return;
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.texture);
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (void*& fence : fences_)
        if (fence) glDeleteSync(static_cast<GLsync>(fence));
    if (countFramebuffer_) glDeleteFramebuffers(1, &countFramebuffer_);
    if (countColor_) glDeleteRenderbuffers(1, &countColor_);
    if (countDepth_) glDeleteRenderbuffers(1, &countDepth_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    // Programs are checked one by one, because a failed Init can leave some variants linked and
    // others at 0.
    for (const MeshProgram& m : programs_->mesh)
        if (m.program) glDeleteProgram(m.program);
    if (programs_->sky) glDeleteProgram(programs_->sky);
    if (programs_->skyCount) glDeleteProgram(programs_->skyCount);
}

bool GlesBackend::ready() {
    // Asking is enough to start the setup, so the first call needs a current context and takes the
    // time to compile the shaders.
    return Init();
}

bool GlesBackend::Init() {
    // The setup is tried once. Later calls return the stored result, so a failure is neither
    // retried nor logged again each frame.
    if (initTried_) return initOk_;
    initTried_ = true;
    Programs& p = *programs_;
    bool linked = true;
    for (int v = 0; v < kMeshVariants; ++v) {
        MeshProgram& m = p.mesh[v];
        m.program = Link(gles::kMeshVertex, gles::kMeshFragment, kVariantDefines[v]);
        linked = linked && m.program;
        // Goes on with the other variants after a failure, so the log shows the errors of all of
        // them in one run.
        if (!m.program) continue;
        m.viewProjection = glGetUniformLocation(m.program, "uViewProjection");
        m.cameraPosition = glGetUniformLocation(m.program, "uCameraPosition");
        m.bend = glGetUniformLocation(m.program, "uBend");
        m.bendOn = glGetUniformLocation(m.program, "uBendOn");
        m.fog = glGetUniformLocation(m.program, "uFog");
        m.color = glGetUniformLocation(m.program, "uColor");
        m.toLight = glGetUniformLocation(m.program, "uToLight");
        m.lightColor = glGetUniformLocation(m.program, "uLightColor");
        m.ambient = glGetUniformLocation(m.program, "uAmbient");
        m.fogColor = glGetUniformLocation(m.program, "uFogColor");
        m.texture = glGetUniformLocation(m.program, "uTexture");
        if (m.texture >= 0) {
            // A sampler uniform belongs to its program and can only be set while that program is
            // in use. Unit 0 is fixed here once, and DrawBatch binds its texture to that unit.
            glUseProgram(m.program);
            glUniform1i(m.texture, 0);
        }
    }
    p.sky = Link(gles::kSkyVertex, gles::kSkyFragment, "");
    p.skyCount = Link(gles::kSkyVertex, gles::kSkyFragment, "#define COUNT 1\n");
    if (!linked || !p.sky || !p.skyCount) {
        Log::Error("render: the GLES renderer is off, nothing will be drawn");
        return initOk_ = false;
    }
    p.skyRight = glGetUniformLocation(p.sky, "uRight");
    p.skyUp = glGetUniformLocation(p.sky, "uUp");
    p.skyForward = glGetUniformLocation(p.sky, "uForward");
    p.skyTan = glGetUniformLocation(p.sky, "uTan");
    p.skyTop = glGetUniformLocation(p.sky, "uTop");
    p.skyHorizon = glGetUniformLocation(p.sky, "uHorizon");
    p.skyBottom = glGetUniformLocation(p.sky, "uBottom");
    p.skySun = glGetUniformLocation(p.sky, "uSun");
    p.skySunDirection = glGetUniformLocation(p.sky, "uSunDirection");
    p.skyRotation = glGetUniformLocation(p.sky, "uRotation");
    p.skyClouds = glGetUniformLocation(p.sky, "uClouds");
    glGenBuffers(1, &instanceBuffer_);
    // The sky has no vertex attributes, so its vertex array stays empty. It exists to be bound for
    // the sky draw, so that no mesh's attributes are read.
    glGenVertexArrays(1, &skyVao_);
    glUseProgram(0);
    // The loop above changed the program in use, so no mesh variant may be taken as current.
    p.current = -1;
    return initOk_ = true;
}

// Returns the GL copy of a mesh, uploading it when it is new, when its version has changed or when
// the cached entry's owner is gone. The pointer leads into meshes_ and must not be kept across a
// Purge, which can erase the entry.
GlesBackend::GpuMesh* GlesBackend::MeshFor(const Mesh& mesh) {
    auto it = meshes_.find(mesh.id());
    if (it != meshes_.end() && it->second.version == mesh.version() && !it->second.owner.expired())
        return &it->second;
    // Checked before the map is touched, so an invalid mesh adds no entry; DrawBatch skips the
    // batch on null.
    if (!mesh.Valid()) return nullptr;
    GpuMesh& gpu = meshes_[mesh.id()];
    // The vertex array and buffers are made once per entry. A later upload keeps their names and
    // replaces only the contents, so the attribute setup below stays valid.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // One vertex is 12 floats, or 48 bytes: position at byte 0, normal at 12, colour at 24 and
        // texture coordinates at 40. The packing loop below must keep the same order.
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(gles::kPosition);
        glVertexAttribPointer(gles::kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(gles::kNormal);
        glVertexAttribPointer(gles::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(gles::kColor);
        glVertexAttribPointer(gles::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(gles::kUv);
        glVertexAttribPointer(gles::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(10 * sizeof(float)));
        // The five slots from kModel0 on advance once per instance instead of once per vertex.
        // Their pointers are left open here, because they depend on the batch and are set in
        // DrawBatch.
        for (unsigned i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(gles::kModel0 + i);
            glVertexAttribDivisor(gles::kModel0 + i, 1);
        }
        // The index buffer binding is stored in the vertex array, so it has to be made while that
        // array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    } else {
        glBindVertexArray(gpu.vao);
        // The array buffer binding is not part of the vertex array, so binding the array alone
        // would leave the upload below going to some other buffer.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    }
    const std::size_t n = mesh.positions.size();
    vertexScratch_.resize(n * 12);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = vertexScratch_.data() + i * 12;
        Vec3 p = mesh.positions[i], nn = mesh.normals[i];
        // Colours and texture coordinates are optional. White and zero fill the gap, so every mesh
        // has the same layout and white leaves a multiplied colour unchanged.
        Color c = mesh.colors.empty() ? Color::White() : mesh.colors[i];
        Vec2 uv = mesh.uvs.empty() ? Vec2{} : mesh.uvs[i];
        const float values[12] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a, uv.x, uv.y};
        std::memcpy(v, values, sizeof(values));
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)),
                 vertexScratch_.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    gpu.version = mesh.version();
    // A weak reference: the cache does not keep the mesh alive, and Purge can tell when it is
    // gone.
    gpu.owner = mesh.weak_from_this();
    return &gpu;
}

// Returns the framebuffer, colour texture and depth buffer of a render texture, creating them on
// first use. The size is taken at creation and there is no version check. Creation leaves
// framebuffer 0 bound, so callers fetch the target first and bind their framebuffer afterwards.
GlesBackend::GpuTarget* GlesBackend::TargetFor(const RenderTexture& texture) {
    auto it = targets_.find(texture.id());
    if (it != targets_.end()) return &it->second;
    GpuTarget target;
    target.width = texture.width();
    target.height = texture.height();
    target.owner = texture.weak_from_this();
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter needs mipmaps, and this texture has none; without this line,
    // sampling it would not give the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: render texture ", target.width, "x", target.height, " is incomplete (", status,
                   ")");
        // A failed target is not cached, so the next request tries again.
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
        return nullptr;
    }
    return &targets_.emplace(texture.id(), target).first->second;
}

// Returns the GL texture to sample, or 0 when there is none, which makes DrawBatch fall back to an
// untextured variant. A render texture gives the colour attachment that its passes draw into,
// without a copy.
unsigned GlesBackend::TextureFor(const Texture& texture) {
    if (texture.isRenderTarget()) {
        GpuTarget* target = TargetFor(static_cast<const RenderTexture&>(texture));
        return target ? target->color : 0;
    }
    if (texture.width() <= 0 || texture.height() <= 0) return 0;
    GpuTexture& gpu = textures_[texture.id()];
    // An unchanged version means that the pixels on the GPU are current, so the flip and the
    // upload are skipped.
    if (gpu.texture && gpu.version == texture.version()) return gpu.texture;
    if (!gpu.texture) glGenTextures(1, &gpu.texture);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    // Pictures are stored top row first; texture coordinates start at the bottom.
    pixelScratch_.assign(texture.pixels().begin(), texture.pixels().end());
    std::vector<std::uint8_t> row;
    // The flip works on the copy in pixelScratch_, so the texture's own pixels keep their
    // top-first order.
    FlipRows(pixelScratch_.data(), texture.width(), texture.height(), row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixelScratch_.data());
    GLint filter = texture.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = texture.version();
    gpu.owner = texture.weak_from_this();
    return gpu.texture;
}

bool GlesBackend::CreateRenderTexture(const RenderTexture& texture) {
    // Creates the target ahead of its first pass, so the caller learns at once whether it can be
    // drawn to.
    return Init() && TargetFor(texture) != nullptr;
}

// Frees the GL objects whose mesh, texture or render texture no longer exists. The deletion
// happens here, during a frame, because it needs the current context.
void GlesBackend::Purge() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so the loop steps forward itself only when it keeps
            // one.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.owner.expired()) {
            glDeleteFramebuffers(1, &it->second.framebuffer);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlesBackend::WaitForFrameSlot() {
    void*& fence = fences_[nextFence_];
    // The slot is empty during the first kFramesInFlight frames, when there is no earlier frame to
    // wait for.
    if (!fence) return;
    // The frame kFramesInFlight before this one must be done before this one is queued.
    constexpr GLuint64 kSecond = 1000000000ull;
    // The flush bit sends the fence to the GPU; a fence still sitting in the command queue would
    // never be signalled. The later tries need no second flush.
    GLenum state = glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    // One wait and up to ten more, each of at most a second, limit the stall to about 11 seconds.
    for (int tries = 0; state == GL_TIMEOUT_EXPIRED && tries < 10; ++tries)
        state = glClientWaitSync(static_cast<GLsync>(fence), 0, kSecond);
    if (state == GL_TIMEOUT_EXPIRED || state == GL_WAIT_FAILED)
        Log::Warning("render: a frame did not finish in time (",
                     state == GL_WAIT_FAILED ? "wait failed" : "timeout", ")");
    // The fence is dropped even after a timeout, so the frame goes on with a warning instead of
    // hanging, and EndFrame finds the slot free.
    glDeleteSync(static_cast<GLsync>(fence));
    fence = nullptr;
}

// Stands in for framebuffer 0 wherever a pass means the screen, so counting can redirect those
// passes without the caller knowing.
unsigned GlesBackend::ScreenFramebuffer() const {
    return counting_ ? countFramebuffer_ : 0;
}

void GlesBackend::BeginFrame(int surfaceWidth, int surfaceHeight, Color bars) {
    // Kept for later calls: EnsureCountTarget sizes its buffers by these values, and ReadPixels
    // uses them for the screen.
    surfaceWidth_ = surfaceWidth;
    surfaceHeight_ = surfaceHeight;
    if (!Init()) return;
    WaitForFrameSlot();
    // Looking through all caches costs time, so it is done on every 120th frame, about every two
    // seconds at 60 frames per second.
    if (++frames_ % 120 == 0) Purge();
    if (counting_ && !EnsureCountTarget()) counting_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    // A clear obeys the scissor box and the depth mask. Both are opened here, so the clear reaches
    // the whole surface, including the bars outside the passes.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, surfaceWidth, surfaceHeight);
    glDepthMask(GL_TRUE);
    if (counting_)
        glClearColor(0, 0, 0, 0);
    else
        glClearColor(bars.r, bars.g, bars.b, bars.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlesBackend::SetOverdrawCounting(bool on) {
    if (!Init()) return false;
    // Only the wish is stored here. The counting target depends on the surface size, so BeginFrame
    // creates it.
    counting_ = on;
    return true;
}

bool GlesBackend::EnsureCountTarget() {
    if (countFramebuffer_ && countWidth_ == surfaceWidth_ && countHeight_ == surfaceHeight_) return true;
    // The names are made once; after a change of the surface size only the storage below is
    // allocated anew.
    if (!countFramebuffer_) {
        glGenFramebuffers(1, &countFramebuffer_);
        glGenRenderbuffers(1, &countColor_);
        glGenRenderbuffers(1, &countDepth_);
    }
    countWidth_ = surfaceWidth_;
    countHeight_ = surfaceHeight_;
    // Renderbuffers are enough, since the counts are read back and never sampled as a texture.
    glBindRenderbuffer(GL_RENDERBUFFER, countColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, countWidth_, countHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, countDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, countWidth_, countHeight_);
    glBindFramebuffer(GL_FRAMEBUFFER, countFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, countColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, countDepth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: the overdraw counting target is incomplete (", status, ")");
        return false;
    }
    return true;
}

// Turns the counting target into the average number of fragments per pixel. It runs in EndFrame,
// after the last pass has added its share.
void GlesBackend::FinishCount() {
    const std::size_t pixels = static_cast<std::size_t>(countWidth_) * static_cast<std::size_t>(countHeight_);
    if (pixels == 0) return;
    countPixels_.resize(pixels * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, countFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading into client memory waits until the GPU has finished the frame, so counted frames are
    // slower than normal ones.
    glReadPixels(0, 0, countWidth_, countHeight_, GL_RGBA, GL_UNSIGNED_BYTE, countPixels_.data());
    std::uint64_t fragments = 0;
    for (std::size_t i = 0; i < pixels; ++i)
        fragments += countPixels_[i * 4];
    // Red bytes of 3 and 1 on a surface of two pixels give 4 / 2 = 2.0. The bars count as pixels
    // too and lower the average.
    lastOverdraw_ = static_cast<double>(fragments) / static_cast<double>(pixels);
}

void GlesBackend::BeginPass(const RenderPass& pass) {
    // Only the address is kept, so the caller's pass has to live until EndPass.
    pass_ = &pass;
    if (!initOk_) return;
    GLuint framebuffer = ScreenFramebuffer();
    if (pass.target) {
        GpuTarget* target = TargetFor(*pass.target);
        if (!target) {
            // With no pass set, UploadInstances, DrawSky and DrawBatch return at once, so the
            // content of a failed target does not land on the screen.
            pass_ = nullptr;
            return;
        }
        framebuffer = target->framebuffer;
    }
    // Counted passes add up in one target: no pass clears what the ones before it counted.
    const bool counted = counting_ && !pass.target;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(pass.x, pass.y, pass.width, pass.height);
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear; the scissor box does. Without it, a pass covering part
    // of the target would clear all of it.
    glScissor(pass.x, pass.y, pass.width, pass.height);
    GLbitfield clear = 0;
    if (pass.clearColor && !counted) {
        glClearColor(pass.clear.r, pass.clear.g, pass.clear.b, pass.clear.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) {
        // The depth clear has no effect while depth writes are off, and a transparent batch or the
        // sky turns them off.
        glDepthMask(GL_TRUE);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);

    // Each mesh variant takes the pass's uniforms when it is first used in the pass.
    ++programs_->pass;
    programs_->current = -1;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
}

// Puts the instances of the pass into one shared buffer. It must run before the pass's DrawBatch
// calls, which find their part of the buffer through firstInstance.
void GlesBackend::UploadInstances(std::span<const InstanceData> instances) {
    if (!initOk_ || !pass_ || instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    std::size_t bytes = instances.size_bytes();
    // A fresh store each pass lets the driver keep drawing from the last one without waiting.
    instanceBufferBytes_ = std::max(instanceBufferBytes_, bytes);
    // The size only grows: after a pass of 100 KB, one of 40 KB still asks for 100 KB. Null data
    // allocates the store without filling it, and the next call writes just the bytes in use.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlesBackend::DrawSky(const RenderPass& pass) {
    if (!initOk_ || !pass_) return;
    Programs& p = *programs_;
    const SkySettings& sky = pass.settings->sky;
    glUseProgram(p.sky);
    // The sky program has replaced the mesh program, so the next batch must bind its own again.
    p.current = -1;
    glUniform3f(p.skyRight, pass.cameraRight.x, pass.cameraRight.y, pass.cameraRight.z);
    glUniform3f(p.skyUp, pass.cameraUp.x, pass.cameraUp.y, pass.cameraUp.z);
    glUniform3f(p.skyForward, pass.cameraForward.x, pass.cameraForward.y, pass.cameraForward.z);
    // Half the width and height of the view at distance 1. With aspect 0.5 and a vertical tangent
    // of 0.6 this is (0.3, 0.6).
    glUniform2f(p.skyTan, pass.tanHalfFovY * pass.aspect, pass.tanHalfFovY);
    SetColor3(p.skyTop, sky.top);
    SetColor3(p.skyHorizon, sky.horizon);
    SetColor3(p.skyBottom, sky.bottom);
    SetColor3(p.skySun, sky.sunColor);
    glUniform3f(p.skySunDirection, sky.sunDirection.x, sky.sunDirection.y, sky.sunDirection.z);
    glUniform1f(p.skyRotation, sky.rotation * kDeg2Rad);
    glUniform1f(p.skyClouds, sky.clouds);
    const bool counted = counting_ && !pass.target;
    if (counted) glUseProgram(p.skyCount);
    // Drawn after the opaque batches, on the far plane: only the pixels nothing covers run the sky's shader.
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal matters: the cleared depth is the far plane itself, and a strict comparison
    // would reject the sky there.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    if (counted) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    // Three vertices without any buffer: the vertex shader has to make the triangle's corners
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Binds a variant and brings its pass uniforms up to date. The two checks are separate because
// uniforms stay with their program: the variants 0, 3, 0 in one pass cost three binds but only two
// uniform uploads. It needs pass_ to be set.
const GlesBackend::MeshProgram& GlesBackend::UseMeshProgram(int variant) {
    Programs& programs = *programs_;
    MeshProgram& p = programs.mesh[variant];
    if (programs.current != variant) {
        glUseProgram(p.program);
        programs.current = variant;
    }
    if (p.passUniformsOf != programs.pass) {
        const RenderPass& pass = *pass_;
        const RenderSettings& s = *pass.settings;
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &pass.viewProjection.m[0][0]);
        glUniform3f(p.cameraPosition, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
        glUniform4f(p.bend, s.bend.bendX, s.bend.bendY, s.bend.biasX, s.bend.biasY);
        // The settings hold the direction in which the light travels; the shader gets the opposite
        // one, from the surface to the light, with length 1.
        const Vec3 toLight = (-s.light.direction).Normalized();
        glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
        SetColor3(p.lightColor, s.light.color);
        SetColor3(p.ambient, s.light.ambient);
        SetColor3(p.fogColor, s.fog.color);
        p.passUniformsOf = programs.pass;
    }
    return p;
}

// Draws all instances of one mesh and material in a single call. It sets blending, depth writes
// and culling itself, so batches do not depend on the state left by the one before.
void GlesBackend::DrawBatch(const InstancedBatch& batch) {
    if (!initOk_ || !pass_ || !batch.mesh || !batch.material || batch.instanceCount == 0) return;
    GpuMesh* gpu = MeshFor(*batch.mesh);
    if (!gpu) return;
    const Material& m = *batch.material;
    const RenderSettings& s = *pass_->settings;

    // Resolved before the variant is chosen: a texture that yields 0 leaves out the textured bit,
    // and the material is drawn in its plain colour.
    GLuint texture = m.texture ? TextureFor(*m.texture) : 0;
    const bool counted = counting_ && !pass_->target;
    const MeshProgram& p = UseMeshProgram(
        counted ? kCountVariant : (texture ? kTextured : 0) | (m.shading == Shading::Lit ? kLit : 0));
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(p.bendOn, m.receivesBend && s.bend.enabled ? 1.0f : 0.0f);
    // The third value switches the fog per material, so no variant of its own is needed for it;
    // uBendOn does the same for the bend.
    glUniform3f(p.fog, s.fog.start, s.fog.end, m.receivesFog && s.fog.enabled ? 1.0f : 0.0f);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (counted) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);  // each fragment adds one
    } else if (m.transparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's coverage stays right: alpha 0.5 over an
        // opaque pixel gives 0.5 + 0.5 = 1. The colour factors would give 0.25 + 0.5 = 0.75 and
        // leave a hole in a render texture.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Transparent surfaces are tested against depth but do not write it, so they do not hide what
    // is drawn behind them later. This holds while counting too, so the count sees the same depth
    // rejection as a normal frame.
    glDepthMask(m.transparent ? GL_FALSE : GL_TRUE);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);

    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // OpenGL ES 3.0 has no draw call with a first instance, so the start of the batch goes into
    // the attribute pointers, which are set again for each batch.
    const std::size_t base = static_cast<std::size_t>(batch.firstInstance) * sizeof(InstanceData);
    // The matrix takes four slots of four floats each, at bytes 0, 16, 32 and 48 of an instance.
    for (unsigned i = 0; i < 4; ++i)
        glVertexAttribPointer(gles::kModel0 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + std::size_t{i} * 4 * sizeof(float)));
    glVertexAttribPointer(gles::kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    // The null pointer is an offset of 0 into the index buffer held by the mesh's vertex array.
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
    glBindVertexArray(0);
}

void GlesBackend::EndPass() {
    if (initOk_) {
        // Undoes what a transparent batch or the sky may have left, so the next pass starts with
        // depth writes on and blending off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Cleared even when the setup failed, because BeginPass stores the pointer before it checks
    // that.
    pass_ = nullptr;
}

void GlesBackend::EndFrame() {
    if (!initOk_) return;
    if (counting_) FinishCount();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Marks the end of this frame's commands. WaitForFrameSlot emptied this slot in BeginFrame, so
    // no live fence is overwritten as long as the two calls come in pairs.
    fences_[nextFence_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The slots are used in a ring, so the next one holds the oldest frame still queued.
    nextFence_ = (nextFence_ + 1) % kFramesInFlight;
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) Log::Warning("render: GL error 0x", std::hex, error, " during the frame");
}

// Copies the screen or a render texture into an image with four channels and the top row first.
// For the screen it has to run before the buffers are swapped, since the content of the back
// buffer is undefined afterwards.
bool GlesBackend::ReadPixels(const RenderTexture* target, Image& out) {
    if (!Init()) return false;
    int width = surfaceWidth_, height = surfaceHeight_;
    GLuint framebuffer = 0;
    if (target) {
        // Fetched before the framebuffer is bound, as creating a target changes that binding. A
        // render texture not drawn to yet is created here.
        GpuTarget* gpu = TargetFor(*target);
        if (!gpu) return false;
        framebuffer = gpu->framebuffer;
        width = gpu->width;
        height = gpu->height;
    }
    if (width <= 0 || height <= 0) return false;
    out.width = width;
    out.height = height;
    out.channels = 4;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    // GL delivers the bottom row first. pixelScratch_ serves only as the buffer for one row here.
    FlipRows(out.pixels.data(), width, height, pixelScratch_);
    return true;
}

}  // namespace qr
