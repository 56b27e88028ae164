/*
 * Ties the render module into content loading: one function enters its component types and the
 * material asset in the type registry and gives Resources a function for .png images, which must
 * happen before content that uses them is loaded.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CompoundMesh.h"
#include "engine/render/GlowLine.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRibbon.h"

namespace engine {

void RegisterRenderTypes()
{
    TypeRegistry::RegisterComponent<Camera>();
    TypeRegistry::RegisterComponent<MeshFilter>();
    TypeRegistry::RegisterComponent<MeshRenderer>();
    TypeRegistry::RegisterComponent<Light>();
    TypeRegistry::RegisterComponent<GlowLine>();
    TypeRegistry::RegisterComponent<ParticleBurst>();
    TypeRegistry::RegisterComponent<CompoundMesh>();
    TypeRegistry::RegisterComponent<TrailRibbon>();
    TypeRegistry::RegisterComponent<BlobShadow>();
    TypeRegistry::RegisterDataAsset<Material>();
    // The loader ignores its second argument and passes on whatever ImageFile::Load returns, so a
    // failed load looks to the caller just as that function reports it.
    Resources::RegisterLoader<Texture>({".png"}, [](const std::string& file, const std::string&) { return ImageFile::Load(file); });
}

} // namespace engine
