-- The two storage buckets and who may touch their objects. storage.buckets,
-- storage.objects (with row-level security on), storage.foldername() and the
-- owner_id the storage service stamps on every upload come with the hosted
-- service. Policy names carry "kestova" because storage.objects is shared by
-- every bucket of the project.

insert into storage.buckets (id, name, public)
values ('kestovaviewer-assets', 'kestovaviewer-assets', false)
on conflict (id) do nothing;

-- Order PDFs only.
insert into storage.buckets (id, name, public, allowed_mime_types)
values ('incoming-orders', 'incoming-orders', false, array['application/pdf'])
on conflict (id) do nothing;

-- Studio files live under "<user id>/..."; only that user reads, uploads and
-- replaces them (an upload with x-upsert needs all three).
create policy "kestova assets: owner reads" on storage.objects
  for select to authenticated
  using (bucket_id = 'kestovaviewer-assets' and (storage.foldername(name))[1] = (select auth.uid()::text));
create policy "kestova assets: owner uploads" on storage.objects
  for insert to authenticated
  with check (bucket_id = 'kestovaviewer-assets' and (storage.foldername(name))[1] = (select auth.uid()::text));
create policy "kestova assets: owner replaces" on storage.objects
  for update to authenticated
  using (bucket_id = 'kestovaviewer-assets' and (storage.foldername(name))[1] = (select auth.uid()::text))
  with check (bucket_id = 'kestovaviewer-assets' and (storage.foldername(name))[1] = (select auth.uid()::text));

-- Order PDFs are dropped off by signed-in users and kept with their uploader.
-- No read, update or delete policy: nobody but the service role reads or
-- replaces them, the uploader included.
create policy "kestova incoming orders: signed-in users drop off" on storage.objects
  for insert to authenticated
  with check (bucket_id = 'incoming-orders' and owner_id = (select auth.uid()::text));
