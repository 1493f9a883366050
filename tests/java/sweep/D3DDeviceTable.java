import java.util.function.Supplier;
import quildx.IDirect3DDevice;

/** The device natives (quildx.IDirect3DDevice): the first argument is the device context. */
public final class D3DDeviceTable extends QuildxTable {
    public D3DDeviceTable() {
        super(IDirect3DDevice.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, () -> SweepValues.box(context));
        ordinary(Object.class, values(QuildxTable::parameters));
        Supplier<Object[]> fresh = () -> {
            try {
                return SweepValues.box(newContext());
            } catch (Exception e) {
                throw new IllegalStateException(e);
            }
        };
        row("Destroy").at(0, fresh);
        row("Reset").allows(NoSuchFieldError.class);
        row("CreateAdditionalSwapChain").allows(NoSuchFieldError.class).outcome(releasesWhatItMade());
        row("DrawIndexedPrimitiveIB").at(1, kind(indices));
        row("SetRenderTarget").at(2, kind(renderTarget, surface));
        row("SetDepthStencilSurface").at(1, kind(depth));
        row("SetStreamSource").at(2, kind(vertices));
        row("SetVertexDeclaration").at(1, kind(declaration));
        row("SetIndices").at(1, kind(indices));
        row("SetTexture").at(2, textures());
        row("SetTextureStageState");
        row("SetPixelShader").at(1, kind(pixelShader));
        row("SetVertexShader").at(1, kind(vertexShader));
        row("SetScissorRect");
        row("SetViewport");
        row("SetRenderState");
        row("SetRenderStateb");
        row("SetRenderStatef");
        row("SetSamplerState");
        row("LightEnable");
        row("TestCooperativeLevel");
        row("GetSwapChain").outcome(releasesWhatItMade());
        row("GetRenderTarget").outcome(releasesWhatItMade());
        row("CreateRenderTarget").outcome(releasesWhatItMade());
        row("GetRenderTargetData").at(1, kind(renderTarget)).at(2, kind(surface));
        row("CreateDepthStencilSurface").outcome(releasesWhatItMade());
        row("GetBackBuffer").outcome(releasesWhatItMade());
        row("GetDepthStencilSurface").outcome(releasesWhatItMade());
        row("CreateOffscreenPlainSurface").outcome(releasesWhatItMade());
        row("StretchRect").at(1, surfaces()).at(6, kind(renderTarget));
        row("CreateVertexBuffer").outcome(releasesWhatItMade());
        row("CreateVertexDeclaration").at(1, kind(elements)).outcome(releasesWhatItMade());
        row("CreateIndexBuffer").outcome(releasesWhatItMade());
        row("DrawPrimitive");
        row("DrawIndexedPrimitive");
        row("CreateTexture").outcome(releasesWhatItMade());
        row("CreateCubeTexture").outcome(releasesWhatItMade());
        row("CreateVolumeTexture").outcome(releasesWhatItMade());
        row("UpdateTexture").at(1, kind(sysTexture)).at(2, kind(texture));
        row("CreateVertexShader").outcome(releasesWhatItMade());
        row("CreatePixelShader").outcome(releasesWhatItMade());
        row("SetPixelShaderConstantF").at(2, kind(data)).guard(memoryGuarded());
        row("SetVertexShaderConstantF").at(2, kind(data)).guard(memoryGuarded());
        row("CreateEventQuery").outcome(releasesWhatItMade());
        row("Clear");
        row("BeginScene");
        row("EndScene");
        row("SetTransform");
        row("SetLight").at(2, kind(light));
    }
}
