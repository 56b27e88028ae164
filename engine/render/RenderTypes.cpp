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
    TypeRegistry::RegisterComponent<Camera>("Camera");
    TypeRegistry::RegisterComponent<MeshFilter>("MeshFilter");
    TypeRegistry::RegisterComponent<MeshRenderer>("MeshRenderer");
    TypeRegistry::RegisterComponent<Light>("Light");
    TypeRegistry::RegisterComponent<GlowLine>("GlowLine");
    TypeRegistry::RegisterComponent<ParticleBurst>("ParticleBurst");
    TypeRegistry::RegisterComponent<CompoundMesh>("CompoundMesh");
    TypeRegistry::RegisterComponent<TrailRibbon>("TrailRibbon");
    TypeRegistry::RegisterComponent<BlobShadow>("BlobShadow");
    TypeRegistry::RegisterDataAsset<Material>("Material");
    Resources::RegisterLoader<Texture>({".png"}, [](const std::string& file, const std::string&) { return ImageFile::Load(file); });
}

} // namespace engine
