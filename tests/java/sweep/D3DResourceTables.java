import quildx.D3DLIGHT;
import quildx.IDirect3DCubeTexture;
import quildx.IDirect3DEventQuery;
import quildx.IDirect3DIndexBuffer;
import quildx.IDirect3DSurface;
import quildx.IDirect3DSwapChain;
import quildx.IDirect3DTexture;
import quildx.IDirect3DVertexBuffer;
import quildx.IDirect3DVolumeTexture;
import quildx.IUnknown;

// The resource classes of the binding: one small table each, the resource's handle first.

/** Texture contents, levels and mipmaps (quildx.IDirect3DTexture). */
final class D3DTextureTable extends QuildxTable {
    public D3DTextureTable() {
        super(IDirect3DTexture.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(texture, sysTexture));
        row("Upload").at(8, kind(data));
        row("Download").at(8, kind(data)).guard(memoryGuarded());
        row("GetSurfaceLevel").outcome(releasesWhatItMade());
        row("GenerateMipSubLevels");
    }
}

/** Cube texture contents face by face (quildx.IDirect3DCubeTexture). */
final class D3DCubeTextureTable extends QuildxTable {
    public D3DCubeTextureTable() {
        super(IDirect3DCubeTexture.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(cube));
        row("Upload").at(9, kind(data));
        row("Download").at(9, kind(data)).guard(memoryGuarded());
    }
}

/** Surface contents (quildx.IDirect3DSurface). */
final class D3DSurfaceTable extends QuildxTable {
    public D3DSurfaceTable() {
        super(IDirect3DSurface.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(surface, renderTarget));
        row("Upload").at(7, kind(data));
        row("Download").at(7, kind(data)).guard(memoryGuarded());
    }
}

/** Volume texture contents slice by slice (quildx.IDirect3DVolumeTexture). */
final class D3DVolumeTextureTable extends QuildxTable {
    public D3DVolumeTextureTable() {
        super(IDirect3DVolumeTexture.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(volume));
        row("Upload").at(10, kind(data));
        row("Download").at(10, kind(data)).guard(memoryGuarded());
    }
}

/** Vertex buffer contents and raw locks (quildx.IDirect3DVertexBuffer). */
final class D3DVertexBufferTable extends QuildxTable {
    public D3DVertexBufferTable() {
        super(IDirect3DVertexBuffer.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(vertices));
        row("Upload").at(4, kind(data));
        row("Download").at(4, kind(data)).guard(memoryGuarded());
        row("Lock");
        row("Unlock");
    }
}

/** Index buffer contents and raw locks (quildx.IDirect3DIndexBuffer). */
final class D3DIndexBufferTable extends QuildxTable {
    public D3DIndexBufferTable() {
        super(IDirect3DIndexBuffer.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(indices));
        row("Upload").at(4, kind(data));
        row("Download").at(4, kind(data)).guard(memoryGuarded());
        row("Lock");
        row("Unlock");
    }
}

/** Event queries (quildx.IDirect3DEventQuery). */
final class D3DEventQueryTable extends QuildxTable {
    public D3DEventQueryTable() {
        super(IDirect3DEventQuery.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(query));
        row("Issue");
        row("IsSignaled");
    }
}

/** Swap chains (quildx.IDirect3DSwapChain). */
final class D3DSwapChainTable extends QuildxTable {
    public D3DSwapChainTable() {
        super(IDirect3DSwapChain.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(chain));
        row("GetBackBuffer").outcome(releasesWhatItMade());
        row("Present");
    }
}

/** Reference counts (quildx.IUnknown): AddRef is undone, Release gets an object made for it. */
final class D3DUnknownTable extends QuildxTable {
    public D3DUnknownTable() {
        super(IUnknown.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(texture, surface, vertices, query, d3d));
        row("AddRef").outcome((args, result, thrown) -> {
            if (result instanceof Integer count && count > 0) IUnknown.Release((long) args[0]);
            return null;
        });
        row("Release").at(0, () -> SweepValues.box(quildx.IDirect3DDevice.CreateEventQuery(context)));
    }
}

/** Light records (quildx.D3DLIGHT): Destroy gets a record made for it. */
final class D3DLightTable extends QuildxTable {
    public D3DLightTable() {
        super(D3DLIGHT.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, kind(light));
        row("Create").outcome((args, result, thrown) -> {
            if (result instanceof Long made && made != 0) D3DLIGHT.Destroy(made);
            return null;
        });
        row("Destroy").at(0, () -> SweepValues.box(D3DLIGHT.Create()));
        row("SetType");
        row("SetDiffuse");
        row("SetSpecular");
        row("SetAmbient");
        row("SetPosition");
        row("SetDirection");
        row("SetRange");
        row("SetAttenuation");
        row("SetSpotParams");
    }
}
