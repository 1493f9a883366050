import quildx.D3DADAPTER_IDENTIFIER9;
import quildx.D3DCAPS9;
import quildx.D3DDISPLAYMODE;
import quildx.IDirect3D;
import quildx.IDirect3DDevice;

/** The Direct3D object's natives (quildx.IDirect3D): adapters, checks and device contexts. */
public final class D3DTable extends QuildxTable {
    public D3DTable() {
        super(IDirect3D.class);
    }

    @Override
    protected void rows() {
        ordinary(long.class, () -> SweepValues.box(d3d));
        ordinary(java.awt.Component.class, () -> new Object[] {frame, window, new java.awt.Canvas()});
        row("Direct3DCreate").outcome(releasesWhatItMade());
        row("GetAdapterCount");
        row("GetAdapterIdentifier").at(3, values(D3DADAPTER_IDENTIFIER9::new)).allows(NoSuchFieldError.class);
        row("GetDeviceCaps").at(3, values(D3DCAPS9::new)).allows(NoSuchFieldError.class);
        row("GetAdapterDisplayMode").at(2, values(D3DDISPLAYMODE::new)).allows(NoSuchFieldError.class);
        row("CheckDeviceType");
        row("CheckDeviceFormat");
        row("CheckDepthStencilMatch");
        row("CheckDeviceMultiSampleType");
        row("CreateDeviceContext").at(5, values(QuildxTable::parameters)).allows(NoSuchFieldError.class)
                .outcome((args, result, thrown) -> {
                    if (result instanceof Long made && made != 0 && made != E_FAIL) IDirect3DDevice.Destroy(made);
                    return null;
                });
    }
}
